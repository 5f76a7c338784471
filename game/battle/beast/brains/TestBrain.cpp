/*
 * Picks one of three plans from the avatar's area and keeps a side flag beside it. SetupTurn hands
 * both to the animator, so it relies on PlanTurn having run first.
 */
#include "game/battle/beast/brains/TestBrain.h"

#include <string>

#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(TestBrain, "DM") { type.Field("sideFlag", &TestBrain::sideFlag, Engine::FieldAccess::Private); }

Engine::Task<> TestBrain::PlanTurn() {
    // Set whatever the plan: an avatar just above the arena's middle plans Centre with the flag
    // true, since the wedges reach the origin.
    sideFlag = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::TopWedge);
    if (IsAvatarInArea(ArenaArea::InsideCenter))
        plan(BeastPlanNames::Centre);
    else if (IsAvatarInArea(ArenaArea::LeftWedge) || IsAvatarInArea(ArenaArea::RightWedge))
        plan(BeastPlanNames::Basic);
    else
        plan(BeastPlanNames::TestFar);
    return Engine::CompletedTask();
}

Engine::Task<> TestBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, Engine::String(std::string(BeastPlanNames::TestTriggerPrefix) + plan().str()));
    BrainAnimator::SetBool(*this, BeastPlanNames::FirstSideParameter, sideFlag);
    return Engine::CompletedTask();
}

} // namespace DM
