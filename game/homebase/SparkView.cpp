/*
 * Sets one image from a spark type; null clears the sprite, so no old icon lingers.
 */
#include "game/homebase/SparkView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SparkView, "DM") { type.Field("image", &SparkView::image); }

void SparkView::SetSpark(const Ref<SparkData>& spark) { image->sprite(spark ? spark->icon : Ref<Sprite>()); }

} // namespace DM
