#pragma once
// WeaponSelectMenuController: the home-base menu for the choice of the weapon
// type and the weapons equipped for the next hunt. It edits a copy of the
// avatar's equipment made on every Show; Select hands that copy to the avatar
// with the shown tab's weapon type, Cancel drops it.
//
// A placeable component (a bow or dagger component of component type 2, any
// spellbook component) is not equipped at once: it waits, with the shown
// panel's accepting slots lit, until one of them is clicked.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/Weapon.h"
#include "game/homebase/EquippedSlotView.h"
#include "game/homebase/EquippedView.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/WeaponSelectInventoryListView.h"
#include "game/homebase/WeaponTabView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

// The tab and the slots panel of one weapon type.
struct WeaponUIData {
    ENGINE_TYPE(WeaponUIData, void)
public:
    Engine::Ref<WeaponTabView> tab;
    Engine::Ref<EquippedView> equippedView;
};

class WeaponSelectMenuController : public MenuView {
    ENGINE_TYPE(WeaponSelectMenuController, MenuView)
public:
    WeaponSelectMenuController() = default;

    // Raised once the choice is committed.
    Engine::Action<> onWeaponSelected;
    // Leave without change.
    Engine::Action<> onNavigateBack;

    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> cancelButton;
    Engine::Ref<Kelmo::ToggleButton> selectButton;
    Engine::Ref<Homebase::WeaponSelect::InventoryListView> equipmentListView;
    // One per tab; at least one.
    std::vector<WeaponUIData> weaponData;
    Engine::Ref<Kelmo::ToggleButtonGroup> equipmentGroup;

    std::shared_ptr<AvatarEquipmentData> workingEquipment;
    // The shown tab's entry; none before the first Show.
    const WeaponUIData* currentWeaponData() const noexcept { return current_ < 0 ? nullptr : &weaponData[current_]; }
    Engine::Ref<Weapon> pendingWeapon;

    void Show() override;
    void Hide() override;

    void OnTabSelected(Engine::Ref<WeaponTabView> tab);
    void OnEquipmentClicked(Engine::Ref<Weapon> weapon);
    void OnEquippedSlotClicked(Engine::Ref<EquippedSlotView> slot);
    void OnSelectClicked();
    void OnCancelClicked();
    void SetEquippedSlotsHighlighted(bool on);

    // A bow or dagger component of component type 2, or a spellbook component.
    static bool IsPlaceable(const Engine::Ref<Weapon>& weapon);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshSelectButton();
    void RefreshCurrent();

    // Index into weaponData of the shown tab; -1 before the first Show.
    int current_ = -1;
};

} // namespace DM
