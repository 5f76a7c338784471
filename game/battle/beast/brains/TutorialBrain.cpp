/*
 * Makes two separate choices, side or front by the avatar's wedge and normal or weak by the head
 * core, which give four plans. SetupTurn sends the plan and side flag that PlanTurn stored.
 */
#include "game/battle/beast/brains/TutorialBrain.h"

#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(TutorialBrain, "DM") {
    type.Field("sideFlag", &TutorialBrain::sideFlag, Engine::FieldAccess::Private);
    type.Field("headCore", &TutorialBrain::headCore);
}

Engine::Task<> TutorialBrain::PlanTurn() {
    // The flag gives the direction within a plan, while side picks the plan: the bottom wedge
    // means front with the flag true, the left wedge side with it false.
    sideFlag = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::BottomWedge);
    const bool side = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::LeftWedge);
    if (IsBeastPartAlive(headCore))
        plan(side ? BeastPlanNames::TutorialSide : BeastPlanNames::TutorialFront);
    else
        plan(side ? BeastPlanNames::TutorialWeakSide : BeastPlanNames::TutorialWeakFront);
    return Engine::CompletedTask();
}

Engine::Task<> TutorialBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    BrainAnimator::SetBool(*this, BeastPlanNames::SecondSideParameter, sideFlag);
    return Engine::CompletedTask();
}

} // namespace DM
