/*
 * Keeps the armour set given to Refresh and shows its name, then opens or closes the tooltip as
 * button focus and the pointer come and go. Button handlers are attached only between OnEnable and
 * OnDisable.
 */
#include "game/homebase/EquippedArmorSetView.h"

#include "engine/core/Exceptions.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquippedArmorSetView, "DM") {
    type.Field("nameText", &EquippedArmorSetView::nameText);
    type.Field("emptySlotString", &EquippedArmorSetView::emptySlotString);
    type.Field("tooltipView", &EquippedArmorSetView::tooltipView);
    type.Field("toggleButton", &EquippedArmorSetView::toggleButton);
}

namespace {

// Reads the avatar's equipment on each call, so the tooltip title reflects an upgrade made since
// the last Refresh.
bool UpgradedOf(const Ref<ArmorSetData>& item) {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    return avatar->equipmentData->IsEquipmentUpgraded(Ref<Equipment>(item));
}

} // namespace

void EquippedArmorSetView::OnEnable() {
    if (!toggleButton) return;
    toggleButton->onSelected += {this, &EquippedArmorSetView::ShowTooltip};
    toggleButton->onDeselected += {this, &EquippedArmorSetView::HideTooltip};
}

void EquippedArmorSetView::OnDisable() {
    if (!toggleButton) return;
    toggleButton->onSelected -= {this, &EquippedArmorSetView::ShowTooltip};
    toggleButton->onDeselected -= {this, &EquippedArmorSetView::HideTooltip};
}

void EquippedArmorSetView::Refresh(Ref<ArmorSetData> item) {
    item_ = std::move(item);
    // An empty line never reaches UpgradedOf, so it can be drawn without avatar data.
    nameText->SetString(item_ ? item_->GetDisplayName(UpgradedOf(item_)) : emptySlotString);
    // The tooltip may still describe the previous set, so it stays closed until the next selection
    // or hover.
    if (tooltipView) tooltipView->Hide();
}

void EquippedArmorSetView::ShowTooltip() {
    if (!item_ || !tooltipView) return;
    tooltipView->Show(item_->GetDisplayName(UpgradedOf(item_)), item_->description);
}

void EquippedArmorSetView::HideTooltip() {
    // Does not look at item_, so a tooltip can be closed after the line has become empty.
    if (tooltipView) tooltipView->Hide();
}

void EquippedArmorSetView::OnPointerEnter(PointerEventData&) { ShowTooltip(); }
void EquippedArmorSetView::OnPointerExit(PointerEventData&) { HideTooltip(); }

} // namespace DM
