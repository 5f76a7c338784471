#pragma once
// TestBrain: the test beast's brain: centre, side or far by the avatar's area;
// its triggers are the plan behind a fixed prefix.
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TestBrain : public BeastBrain {
    ENGINE_TYPE(TestBrain, BeastBrain)
public:
    TestBrain() = default;

    // Avatar in the right or top wedge; written to the first side bool.
    bool sideFlag = false;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
