/*
 * Turns clicks on tabs, items and slots into edits of a working copy of the avatar's equipment.
 * Show makes the copy, sets the tab locks and opens the first tab; OnTabSelected then connects
 * that tab's slots panel and the item list. Item and slot clicks share pendingWeapon, the
 * component waiting for a slot, and redraw from the copy after a change. Only OnSelectClicked
 * writes to the avatar. The shown entry is held in current_, and the item, slot and Select
 * handlers do nothing while it is -1.
 */
#include "game/homebase/WeaponSelectMenuController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(WeaponUIData, "DM") {
    type.Field("tab", &WeaponUIData::tab);
    type.Field("equippedView", &WeaponUIData::equippedView);
}

ENGINE_DEFINE_TYPE(WeaponSelectMenuController, "DM") {
    type.Field("cancelButton", &WeaponSelectMenuController::cancelButton);
    type.Field("selectButton", &WeaponSelectMenuController::selectButton);
    type.Field("equipmentListView", &WeaponSelectMenuController::equipmentListView);
    type.Field("weaponData", &WeaponSelectMenuController::weaponData);
    type.Field("equipmentGroup", &WeaponSelectMenuController::equipmentGroup);
}

namespace {

// Throws instead of returning an avatar without equipment, so callers can use equipmentData
// without a check of their own.
std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    return avatar;
}

} // namespace

// The first matching class decides: a bow component of another component type gives false at once
// and is not tested further. A weapon of none of the three component classes also gives false, and
// OnEquipmentClicked then equips it directly.
bool WeaponSelectMenuController::IsPlaceable(const Ref<Weapon>& weapon) {
    if (Ref<BowComponent> bow = weapon.As<BowComponent>()) return bow->componentType == BowComponentType::Third;
    if (Ref<DaggerComponent> dagger = weapon.As<DaggerComponent>())
        return dagger->componentType == DaggerComponentType::Third;
    return static_cast<bool>(weapon.As<SpellbookComponent>());
}

// Only the two buttons follow enable and disable; the tab and list subscriptions follow Show and
// Hide.
void WeaponSelectMenuController::OnEnable() {
    if (selectButton) selectButton->onClicked += {this, &WeaponSelectMenuController::OnSelectClicked};
    if (cancelButton) cancelButton->onClicked += {this, &WeaponSelectMenuController::OnCancelClicked};
}

void WeaponSelectMenuController::OnDisable() {
    if (selectButton) selectButton->onClicked -= {this, &WeaponSelectMenuController::OnSelectClicked};
    if (cancelButton) cancelButton->onClicked -= {this, &WeaponSelectMenuController::OnCancelClicked};
}

void WeaponSelectMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    if (input && input->IsCancelButtonDown(Kelmo::ToggleButtonGroup::DefaultContext)) OnCancelClicked();
}

void WeaponSelectMenuController::Show() {
    MenuView::Show();
    // A fresh copy on each Show discards the edits of an earlier showing that was cancelled.
    workingEquipment = std::make_shared<AvatarEquipmentData>(*RequireAvatar()->equipmentData);
    if (weaponData.empty()) {
        Logger::LogWarning("The weapon select '" + name() + "' has no weapon tabs to show.", LogFilter::UI, this);
        return;
    }

    // Without a selected expedition, or without a quest in it, only the avatar's unlocked types
    // decide the locks.
    std::shared_ptr<ExpeditionData> expedition = GlobalGameData::I()->selectedExpedition();
    Ref<QuestData> quest = expedition ? expedition->quest : Ref<QuestData>();
    for (const WeaponUIData& entry : weaponData) {
        if (!entry.tab) throw NullReferenceException("A weapon select entry has no tab.");
        // Shown again without a Hide: one subscription stays one.
        entry.tab->onToggled -= {this, &WeaponSelectMenuController::OnTabSelected};
        entry.tab->onToggled += {this, &WeaponSelectMenuController::OnTabSelected};
        const WeaponType type = entry.tab->weaponType();
        // Example: under a quest that forces Bow, the Sword tab is locked even if the avatar has
        // unlocked Sword, and the Bow tab is open only if Bow is among the unlocked types.
        const bool locked = (quest && quest->forceWeaponType && type != quest->forcedWeaponType) ||
                            !workingEquipment->unlockedWeaponTypes.Contains(type);
        entry.tab->SetIsLocked(locked);
    }
    equipmentListView->onEquipmentClicked -= {this, &WeaponSelectMenuController::OnEquipmentClicked};
    equipmentListView->onEquipmentClicked += {this, &WeaponSelectMenuController::OnEquipmentClicked};

    // The first tab opens even when it is locked.
    const Ref<WeaponTabView> first = weaponData.front().tab;
    // The toggle is set silently and OnTabSelected is called by hand, so the opening does not
    // depend on a toggle event.
    if (first->toggle()) first->toggle()->SetIsOnWithoutNotify(true);
    OnTabSelected(first);
}

// The shown slots panel keeps its click handler and current_ keeps its index; the next
// OnTabSelected uses that index to take the handler off again.
void WeaponSelectMenuController::Hide() {
    MenuView::Hide();
    for (const WeaponUIData& entry : weaponData)
        if (entry.tab) entry.tab->onToggled -= {this, &WeaponSelectMenuController::OnTabSelected};
    if (equipmentListView)
        equipmentListView->onEquipmentClicked -= {this, &WeaponSelectMenuController::OnEquipmentClicked};
}

void WeaponSelectMenuController::OnTabSelected(Ref<WeaponTabView> tab) {
    // If a tab were listed twice, its first entry would win. For a tab outside weaponData, found
    // stays -1 and current_ keeps its value.
    int found = -1;
    for (size_t i = 0; i < weaponData.size(); ++i) {
        if (weaponData[i].tab == tab) {
            if (found < 0) found = static_cast<int>(i);
        } else if (weaponData[i].equippedView) {
            weaponData[i].equippedView->gameObject()->SetActive(false);
        }
    }
    if (found < 0) return;
    if (!workingEquipment) throw InvalidOperationException("The weapon select chose a tab before it was shown.");

    // The panel shown before must be released while current_ still points to it. Choosing the same
    // tab again passes through here too, so its handler is not added a second time.
    if (current_ >= 0) {
        const Ref<EquippedView>& shown = weaponData[current_].equippedView;
        if (shown) {
            shown->OnHighlightedChanged(false);
            shown->onClicked -= {this, &WeaponSelectMenuController::OnEquippedSlotClicked};
        }
    }
    // A component still waiting must not be placed into the slots of the newly chosen tab.
    pendingWeapon = nullptr;
    current_ = found;

    const WeaponUIData& entry = weaponData[current_];
    if (!entry.equippedView) throw NullReferenceException("The weapon tab '" + tab->name() + "' has no slots panel.");
    entry.equippedView->gameObject()->SetActive(true);
    entry.equippedView->Refresh(*workingEquipment);
    equipmentListView->Refresh(*workingEquipment, tab->weaponType());
    entry.equippedView->onClicked += {this, &WeaponSelectMenuController::OnEquippedSlotClicked};
    RefreshSelectButton();
    // Moving left from the equipment group has to reach the panel now shown, so the link is
    // renewed with each tab.
    if (equipmentGroup) equipmentGroup->navigation.left = entry.equippedView->toggleButtonGroup();
}

// Reads the working copy, so the button follows edits before they are committed. No list and an
// empty list both disable it.
void WeaponSelectMenuController::RefreshSelectButton() {
    if (!selectButton || current_ < 0) return;
    std::optional<std::vector<Ref<Weapon>>> equipped =
        workingEquipment->GetEquippedWeapons(weaponData[current_].tab->weaponType());
    selectButton->interactable(equipped.has_value() && !equipped->empty());
}

// Indexes weaponData without a check: the two click handlers that call this have already returned
// if current_ is -1.
void WeaponSelectMenuController::RefreshCurrent() {
    const WeaponUIData& entry = weaponData[current_];
    entry.equippedView->Refresh(*workingEquipment);
    equipmentListView->Refresh(*workingEquipment, entry.tab->weaponType());
}

void WeaponSelectMenuController::SetEquippedSlotsHighlighted(bool on) {
    if (current_ >= 0 && weaponData[current_].equippedView) weaponData[current_].equippedView->OnHighlightedChanged(on);
}

// The order of the tests matters. An equipped weapon is removed even while another one waits;
// while one waits, a click on any other unequipped weapon changes nothing. Example: clicking
// placeable X makes it wait, clicking unequipped Y is ignored, and clicking X again cancels the
// wait. A weapon that needs no slot choice goes to index 0.
void WeaponSelectMenuController::OnEquipmentClicked(Ref<Weapon> weapon) {
    if (current_ < 0 || !weapon) return;
    if (workingEquipment->IsWeaponEquipped(weapon)) {
        workingEquipment->UnequipWeapon(weapon);
    } else if (pendingWeapon) {
        if (pendingWeapon == weapon) {
            SetEquippedSlotsHighlighted(false);
            pendingWeapon = nullptr;
        }
    } else if (IsPlaceable(weapon)) {
        SetEquippedSlotsHighlighted(true);
        pendingWeapon = weapon;
    } else {
        workingEquipment->EquipWeapon(weapon, 0);
    }
    RefreshSelectButton();
    RefreshCurrent();
}

void WeaponSelectMenuController::OnEquippedSlotClicked(Ref<EquippedSlotView> slot) {
    if (!pendingWeapon || !slot || current_ < 0) return;
    // A slot that does not accept the component is ignored, and the component goes on waiting.
    if (!slot->isHighlightable()) return;
    // The slot's present weapon is unequipped first, so one click swaps the two.
    if (slot->weapon()) workingEquipment->UnequipWeapon(slot->weapon());
    SetEquippedSlotsHighlighted(false);
    workingEquipment->EquipWeapon(pendingWeapon, slot->slotIndex());
    pendingWeapon = nullptr;
    // A placed component may be the type's first weapon: Select follows it.
    RefreshSelectButton();
    RefreshCurrent();
}

void WeaponSelectMenuController::OnSelectClicked() {
    if (!workingEquipment || current_ < 0) return;
    workingEquipment->selectedWeapon(weaponData[current_].tab->weaponType());
    // From here the avatar and this menu share one object until the next Show makes a new copy.
    // The type is set before this line and the event is raised after it, so listeners find the
    // complete choice on the avatar.
    RequireAvatar()->equipmentData = workingEquipment;
    onWeaponSelected.Invoke();
}

void WeaponSelectMenuController::OnCancelClicked() { onNavigateBack.Invoke(); }

} // namespace DM
