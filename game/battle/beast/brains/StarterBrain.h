#pragma once
// StarterBrain: the first beast's brain; it always plans its single attack.
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class StarterBrain : public BeastBrain {
    ENGINE_TYPE(StarterBrain, BeastBrain)
public:
    StarterBrain() = default;

    Engine::Task<> PlanTurn() override;
    // Sets the plan as the beast's animator trigger.
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
