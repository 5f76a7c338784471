/*
 * Shows a spark type's icon with a count, or hides both when there is no type. The hiding comes
 * before the early return, since a null spark has no icon to read.
 */
#include "game/homebase/SelectedSparkView.h"

#include <string>

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SelectedSparkView, "DM") {
    type.Field("icon", &SelectedSparkView::icon);
    type.Field("countTextParent", &SelectedSparkView::countTextParent);
    type.Field("countText", &SelectedSparkView::countText);
}

void SelectedSparkView::Refresh(const Ref<SparkData>& spark, int32_t count) {
    const bool hasSpark = spark != nullptr;
    countTextParent->SetActive(hasSpark);
    icon->enabled(hasSpark);
    if (!hasSpark) return;
    icon->sprite(spark->icon);
    countText->text(String(std::to_string(count)));
}

} // namespace DM
