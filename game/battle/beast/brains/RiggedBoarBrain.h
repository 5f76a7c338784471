#pragma once
// RiggedBoarBrain: the rigged boar's brain: a fixed plan when told so, else by the
// avatar's area (centre, sides, far).
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class RiggedBoarBrain : public BeastBrain {
    ENGINE_TYPE(RiggedBoarBrain, BeastBrain)
public:
    RiggedBoarBrain() = default;

    // Plans the fixed plan every round and keeps the side flag as it was.
    bool useFixedPlan = false;
    // Avatar in the right or bottom wedge; written to the first side bool.
    bool sideFlag = false;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
