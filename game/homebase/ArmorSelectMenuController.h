#pragma once
// ArmorSelectMenuController: the home-base menu for the choice of the armour set and the snail
// charms worn on the next hunt.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

namespace DM {

class ArmorSelectMenuController : public MenuView {
    ENGINE_TYPE(ArmorSelectMenuController, MenuView)
public:
    ArmorSelectMenuController() = default;

    // Raised once the choice is committed.
    Engine::Action<> onArmorSelected;
    // Leave without change.
    Engine::Action<> onNavigateBack;
};

} // namespace DM
