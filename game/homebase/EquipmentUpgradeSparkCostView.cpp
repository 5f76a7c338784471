/*
 * Shows one spark cost and dims it by comparing the amount with what the current avatar holds.
 */
#include "game/homebase/EquipmentUpgradeSparkCostView.h"

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquipmentUpgradeSparkCostView, "DM") {
    type.Field("icon", &EquipmentUpgradeSparkCostView::icon);
    type.Field("countLabel", &EquipmentUpgradeSparkCostView::countLabel);
    type.Field("canvasGroup", &EquipmentUpgradeSparkCostView::canvasGroup);
}

void EquipmentUpgradeSparkCostView::Refresh(const Ref<SparkData>& spark, int32_t count) {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    // Checked before any widget is touched, so a failure leaves the view as it was.
    if (!avatar) throw NullReferenceException("A spark cost needs the avatar's data.");
    icon->sprite(spark != nullptr ? spark->icon : Ref<Sprite>());
    countLabel->text(String(std::to_string(count)));
    // Without a spark type held is 0: a cost of 3 is dimmed, while a cost of 0 passes 0 >= 0.
    const int32_t held = spark != nullptr ? avatar->sparkData->GetSparkCount(spark) : 0;
    canvasGroup->alpha(held >= count ? AffordableAlpha : ShortAlpha);
}

} // namespace DM
