/*
 * Declares a list entry that keeps one weapon and reports clicks and tooltip requests for it.
 * Owners listen to the three actions and call Refresh with a weapon, which then travels with each
 * action.
 */
#pragma once
// InventoryEquipmentView: one owned weapon in the weapon select list: its
// name, whether it is equipped and its abilities.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/Weapon.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class InventoryEquipmentView : public Engine::MonoBehaviour,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
    ENGINE_TYPE(InventoryEquipmentView, Engine::MonoBehaviour)
public:
    InventoryEquipmentView() = default;

    Engine::Action<Engine::Ref<Weapon>> onClicked;
    // Raised by button selection as well as by the pointer, so a listener can get it twice in a
    // row for the same weapon.
    Engine::Action<Engine::Ref<Weapon>> onShowTooltips;
    Engine::Action<Engine::Ref<Weapon>> onHideTooltips;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Engine::GameObject> equippedIndicator;
    Engine::Ref<Kelmo::ToggleButton> button;
    std::vector<Engine::Ref<EquipmentAbilityView>> abilityViews;

    // Null until a Refresh has passed its checks.
    const Engine::Ref<Weapon>& weapon() const noexcept { return weapon_; }

    // Throws NullReferenceException for a null weapon or when the game state has no avatar
    // equipment.
    void Refresh(Engine::Ref<Weapon> weapon, bool isEquipped);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConfirmed();
    void OnSelected();
    void OnDeselected();

    Engine::Ref<Weapon> weapon_;
};

} // namespace DM
