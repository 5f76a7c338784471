/*
 * Plans the same attack every turn and translates it at setup into a trigger with a different
 * name.
 */
#include "game/battle/beast/brains/RiggedFrogBrain.h"

#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(RiggedFrogBrain, "DM") {}

Engine::Task<> RiggedFrogBrain::PlanTurn() {
    plan(BeastPlanNames::RiggedFrogPlan);
    return Engine::CompletedTask();
}

Engine::Task<> RiggedFrogBrain::SetupTurn() {
    // Compared as text, because the plan is a key here and not the trigger.
    if (plan() == Engine::String(BeastPlanNames::RiggedFrogPlan))
        BrainAnimator::SetTrigger(*this, BeastPlanNames::RiggedFrogAttackTrigger);
    return Engine::CompletedTask();
}

} // namespace DM
