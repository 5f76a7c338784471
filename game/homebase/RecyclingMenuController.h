#pragma once
// RecyclingMenuController: the home-base menu for trading sparks for dust and back.
// Declared ahead with the callbacks HomeBaseMenuController answers; until the
// menu is built it only shows and hides as every MenuView does.
#include "engine/core/Delegate.h"
#include "game/homebase/MenuView.h"

namespace DM {

class RecyclingMenuController : public MenuView {
    ENGINE_TYPE(RecyclingMenuController, MenuView)
public:
    RecyclingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
};

} // namespace DM
