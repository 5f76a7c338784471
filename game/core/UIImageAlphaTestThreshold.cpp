/*
 * Hands the serialized threshold to the object's image once, in Awake; later changes to the field
 * do not reach the image.
 */
#include "game/core/UIImageAlphaTestThreshold.h"

#include "engine/ui/Image.h"

namespace DM {

ENGINE_DEFINE_TYPE(UIImageAlphaTestThreshold, "DM") { type.Field("threshold", &UIImageAlphaTestThreshold::threshold); }

void UIImageAlphaTestThreshold::Awake() { GetComponent<Engine::Image>()->alphaHitTestMinimumThreshold(threshold); }

} // namespace DM
