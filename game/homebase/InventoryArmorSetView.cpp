/*
 * Shows one armour set and passes clicks and pointer moves on as actions that carry the set from
 * the latest Refresh.
 */
#include "game/homebase/InventoryArmorSetView.h"

#include "engine/core/Exceptions.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventoryArmorSetView, "DM") {
    type.Field("nameLabel", &InventoryArmorSetView::nameLabel);
    type.Field("equippedIndicator", &InventoryArmorSetView::equippedIndicator);
    type.Field("button", &InventoryArmorSetView::button);
}

namespace {

// Decides which form of the name Refresh shows; throws when the avatar or its equipment data is
// absent.
bool UpgradedOf(const Ref<ArmorSetData>& item) {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    return avatar->equipmentData->IsEquipmentUpgraded(Ref<Equipment>(item));
}

} // namespace

void InventoryArmorSetView::OnEnable() {
    // The button is optional: without one the item cannot be clicked but still raises its tooltip
    // actions.
    if (button) button->onClicked += {this, &InventoryArmorSetView::OnConfirmed};
}

void InventoryArmorSetView::OnDisable() {
    if (button) button->onClicked -= {this, &InventoryArmorSetView::OnConfirmed};
}

void InventoryArmorSetView::Refresh(Ref<ArmorSetData> item, bool isEquipped) {
    if (!item) throw NullReferenceException("The armour list item '" + name() + "' was given nothing to show.");
    // Stored before the name lookup, so if that throws, the actions carry the new set while the
    // label is unchanged.
    item_ = item;
    nameLabel->SetString(item->GetDisplayName(UpgradedOf(item)));
    equippedIndicator->SetActive(isEquipped);
}

void InventoryArmorSetView::OnConfirmed() { onClicked.Invoke(item_); }
void InventoryArmorSetView::OnPointerEnter(PointerEventData&) { onShowTooltips.Invoke(item_); }
void InventoryArmorSetView::OnPointerExit(PointerEventData&) { onHideTooltips.Invoke(item_); }

} // namespace DM
