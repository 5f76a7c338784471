#pragma once
// UpgradingMenuController: the home-base menu for upgrading owned equipment with sparks.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

namespace DM {

class UpgradingMenuController : public MenuView {
    ENGINE_TYPE(UpgradingMenuController, MenuView)
public:
    UpgradingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
};

} // namespace DM
