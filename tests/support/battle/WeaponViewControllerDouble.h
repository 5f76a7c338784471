#pragma once
// A weapon controller whose turn is whatever `turn` gives (a completed task
// without one); it counts the turns it was asked for.
//
// Header-only (the type registers itself implicitly).
#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace Testing {

class WeaponViewControllerDouble : public DM::WeaponViewController {
public:
    int32_t turns = 0;
    std::function<Engine::Task<>()> turn;

    Engine::Task<> ResolveTurn() override {
        ++turns;
        if (turn) return turn();
        return Engine::CompletedTask();
    }
};

} // namespace Testing
