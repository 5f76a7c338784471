#pragma once
// CraftingMenuController: the home-base menu for crafting equipment from sparks.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

namespace DM {

class CraftingMenuController : public MenuView {
    ENGINE_TYPE(CraftingMenuController, MenuView)
public:
    CraftingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
};

} // namespace DM
