#pragma once
// ExpeditionDetailsMenuController: the home-base menu for the chosen expedition with the gear and
// companions taken on it, and the departure.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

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
};

} // namespace DM
