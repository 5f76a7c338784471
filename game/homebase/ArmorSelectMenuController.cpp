/*
 * Runs the armour choice as an editing session that begins with Show, which makes the working copy
 * and connects the list. Each click in the list changes the copy, and RefreshViews then redraws
 * the list and the equipped items from it. The two buttons are connected while the component is
 * enabled, the list from Show to Hide. Leaving is only announced through events; closing the menu
 * is up to their listeners.
 */
#include "game/homebase/ArmorSelectMenuController.h"

#include "engine/core/Exceptions.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ArmorSelectMenuController, "DM") {
    type.Field("cancelButton", &ArmorSelectMenuController::cancelButton);
    type.Field("selectButton", &ArmorSelectMenuController::selectButton);
    type.Field("inventoryListView", &ArmorSelectMenuController::inventoryListView);
    type.Field("equippedArmorItemsView", &ArmorSelectMenuController::equippedArmorItemsView);
}

namespace {

// Checks the avatar and its equipment together, so callers can use equipmentData without a test of
// their own.
std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    return avatar;
}

} // namespace

void ArmorSelectMenuController::OnEnable() {
    if (selectButton) selectButton->onClicked += {this, &ArmorSelectMenuController::OnSelectClicked};
    if (cancelButton) cancelButton->onClicked += {this, &ArmorSelectMenuController::OnCancelClicked};
}

void ArmorSelectMenuController::OnDisable() {
    if (selectButton) selectButton->onClicked -= {this, &ArmorSelectMenuController::OnSelectClicked};
    if (cancelButton) cancelButton->onClicked -= {this, &ArmorSelectMenuController::OnCancelClicked};
}

void ArmorSelectMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    // The cancel button of the input device takes the same way out as the one on screen. It is
    // polled every frame, and skipped while there is no input object.
    if (input && input->IsCancelButtonDown(Kelmo::ToggleButtonGroup::DefaultContext)) OnCancelClicked();
}

void ArmorSelectMenuController::Show() {
    MenuView::Show();
    // A fresh copy on each Show also discards edits left from an earlier, cancelled showing.
    // Without an avatar this throws before the list is subscribed.
    workingEquipment = std::make_shared<AvatarEquipmentData>(*RequireAvatar()->equipmentData);
    if (inventoryListView) {
        // Shown again without a Hide: one subscription stays one.
        inventoryListView->onArmorSetClicked -= {this, &ArmorSelectMenuController::OnArmorSetClicked};
        inventoryListView->onSnailCharmClicked -= {this, &ArmorSelectMenuController::OnSnailCharmClicked};
        inventoryListView->onArmorSetClicked += {this, &ArmorSelectMenuController::OnArmorSetClicked};
        inventoryListView->onSnailCharmClicked += {this, &ArmorSelectMenuController::OnSnailCharmClicked};
    }
    RefreshViews();
}

void ArmorSelectMenuController::Hide() {
    MenuView::Hide();
    if (!inventoryListView) return;
    inventoryListView->onArmorSetClicked -= {this, &ArmorSelectMenuController::OnArmorSetClicked};
    inventoryListView->onSnailCharmClicked -= {this, &ArmorSelectMenuController::OnSnailCharmClicked};
}

void ArmorSelectMenuController::RefreshViews() {
    if (inventoryListView) inventoryListView->Refresh(workingEquipment);
    if (equippedArmorItemsView) equippedArmorItemsView->Refresh(*workingEquipment);
}

void ArmorSelectMenuController::OnArmorSetClicked(Ref<ArmorSetData> set) {
    // A click that arrives before the first Show has no copy to edit and is ignored.
    if (!workingEquipment) return;
    // Either way the charms come off with the old set.
    if (set == workingEquipment->equippedArmorSet()) workingEquipment->EquipArmor({});
    else workingEquipment->EquipArmor(set);
    // Both views are redrawn, since the mark in the list and the equipped items change together.
    RefreshViews();
}

void ArmorSelectMenuController::OnSnailCharmClicked(Ref<SnailCharmData> charm) {
    if (!workingEquipment) return;
    // A click toggles the charm: a worn one comes off, another is offered to EquipSnail. The
    // redraw reads the result back from the copy.
    if (workingEquipment->equippedSnails().Contains(charm)) workingEquipment->UnequipSnail(charm);
    else workingEquipment->EquipSnail(charm);
    RefreshViews();
}

void ArmorSelectMenuController::OnSelectClicked() {
    if (!workingEquipment) return;
    // The pointer is replaced, not the contents, so code still holding the old equipment object
    // does not see the choice. This comes before the event so that its listeners already find the
    // new equipment on the avatar.
    RequireAvatar()->equipmentData = workingEquipment;
    onArmorSelected.Invoke();
}

// The working copy needs no undoing: the avatar has not seen it, and the next Show replaces it.
void ArmorSelectMenuController::OnCancelClicked() { onNavigateBack.Invoke(); }

} // namespace DM
