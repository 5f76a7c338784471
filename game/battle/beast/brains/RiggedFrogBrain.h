#pragma once
// RiggedFrogBrain: the rigged frog's brain: one plan, which sets its attack trigger.
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class RiggedFrogBrain : public BeastBrain {
    ENGINE_TYPE(RiggedFrogBrain, BeastBrain)
public:
    RiggedFrogBrain() = default;

    Engine::Task<> PlanTurn() override;
    // The single plan sets the attack trigger; any other plan sets nothing.
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
