/*
 * Chooses a plan from the avatar's area and, in the centre, from whether the pelvis core is alive.
 * PlanTurn leaves the plan and side flag for SetupTurn to send to the animator.
 */
#include "game/battle/beast/brains/TigerBrain.h"

#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(TigerBrain, "DM") {
    type.Field("sideFlag", &TigerBrain::sideFlag, Engine::FieldAccess::Private);
    type.Field("corePelvis", &TigerBrain::corePelvis);
}

Engine::Task<> TigerBrain::PlanTurn() {
    const bool centre = IsAvatarInArea(ArenaArea::InsideCenter);
    // The wedges also cover the central rectangle, so the centre has to be ruled out here and
    // tested first below; otherwise a central avatar would get a side or far plan.
    sideFlag = !centre && (IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::TopWedge));
    if (centre)
        plan(IsBeastPartAlive(corePelvis) ? BeastPlanNames::TigerCentre : BeastPlanNames::TigerCentreWithoutPelvis);
    else if (IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::LeftWedge))
        plan(BeastPlanNames::TigerSide);
    else
        plan(BeastPlanNames::TigerFar);
    return Engine::CompletedTask();
}

Engine::Task<> TigerBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    BrainAnimator::SetBool(*this, BeastPlanNames::FirstSideParameter, sideFlag);
    return Engine::CompletedTask();
}

} // namespace DM
