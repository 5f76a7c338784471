/*
 * Repeats one attack: PlanTurn stores its name as the plan and SetupTurn reads it back as the
 * animator trigger, so planning must come first.
 */
#include "game/battle/beast/brains/StarterBrain.h"

#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(StarterBrain, "DM") {}

Engine::Task<> StarterBrain::PlanTurn() {
    plan(BeastPlanNames::Basic);
    return Engine::CompletedTask();
}

Engine::Task<> StarterBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    return Engine::CompletedTask();
}

} // namespace DM
