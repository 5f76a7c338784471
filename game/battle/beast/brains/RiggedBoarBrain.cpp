/*
 * Picks the boar's plan in PlanTurn and sends it in SetupTurn as the trigger, together with the
 * side flag. The flag is written whatever the plan is.
 */
#include "game/battle/beast/brains/RiggedBoarBrain.h"

#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(RiggedBoarBrain, "DM") {
    type.Field("useFixedPlan", &RiggedBoarBrain::useFixedPlan);
    type.Field("sideFlag", &RiggedBoarBrain::sideFlag, Engine::FieldAccess::Private);
}

Engine::Task<> RiggedBoarBrain::PlanTurn() {
    // Returns before the flag is computed, so SetupTurn sends whatever value it already had.
    if (useFixedPlan) {
        plan(BeastPlanNames::BoarFixed);
        return Engine::CompletedTask();
    }
    sideFlag = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::BottomWedge);
    // The centre is tested before the wedges and so takes precedence. An avatar in the bottom
    // wedge only gets the far plan with the side flag set.
    if (IsAvatarInArea(ArenaArea::InsideCenter))
        plan(BeastPlanNames::BoarCentre);
    else if (IsAvatarInArea(ArenaArea::LeftWedge) || IsAvatarInArea(ArenaArea::RightWedge))
        plan(BeastPlanNames::BoarSide);
    else
        plan(BeastPlanNames::BoarFar);
    return Engine::CompletedTask();
}

Engine::Task<> RiggedBoarBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    BrainAnimator::SetBool(*this, BeastPlanNames::FirstSideParameter, sideFlag);
    return Engine::CompletedTask();
}

} // namespace DM
