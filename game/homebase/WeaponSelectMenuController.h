#pragma once
// WeaponSelectMenuController: the home-base menu for the choice of the weapon type and the weapons
// equipped for the next hunt.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

namespace DM {

class WeaponSelectMenuController : public MenuView {
    ENGINE_TYPE(WeaponSelectMenuController, MenuView)
public:
    WeaponSelectMenuController() = default;

    // Raised once the choice is committed.
    Engine::Action<> onWeaponSelected;
    // Leave without change.
    Engine::Action<> onNavigateBack;
};

} // namespace DM
