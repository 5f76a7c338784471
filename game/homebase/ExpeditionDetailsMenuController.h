#pragma once
// ExpeditionDetailsMenuController: the home-base menu for the chosen
// expedition with the gear and companions taken on it, and the departure.
// Each loadout panel leads to its select menu unless the quest forces what
// it shows; departing needs an equipped weapon of the selected type.
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/homebase/ArmorDetailsPanelView.h"
#include "game/homebase/CompanionsDetailsPanelView.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/WeaponDetailsPanelView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class ExpeditionDetailsMenuController : public MenuView {
    ENGINE_TYPE(ExpeditionDetailsMenuController, MenuView)
public:
    ExpeditionDetailsMenuController() = default;

    // Back to the expedition menu.
    Engine::Action<> onNavigateBack;
    // Depart.
    Engine::Action<> onDepart;
    // Open the armour and charm select menu.
    Engine::Action<> onSwapArmor;
    // Open the weapon select menu.
    Engine::Action<> onSwapWeapon;
    // Open the companion select menu.
    Engine::Action<> onSwapCompanions;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> beastNameText;
    Engine::Ref<Kelmo::LocalizedText> locationNameText;
    Engine::Ref<Kelmo::ToggleButton> goBackButton;
    Engine::Ref<Kelmo::ToggleButton> departButton;
    Engine::Ref<ArmorDetailsPanelView> armorDetailsPanelView;
    Engine::Ref<WeaponDetailsPanelView> weaponDetailsPanelView;
    Engine::Ref<CompanionsDetailsPanelView> companionsDetailsPanelView;

    void Show() override;
    void Hide() override;

    void OnGoBackClicked();
    void OnDepartClicked();
    void OnSwapArmor();
    // The dialogue trigger fires after the callback, so after the select menu shows.
    void OnSwapWeapon();
    void OnSwapCompanions();

protected:
    void Update() override;

private:
    void SetSubscriptions(bool on);
    bool subscribed_ = false;
};

} // namespace DM
