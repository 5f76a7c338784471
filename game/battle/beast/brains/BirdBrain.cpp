/*
 * Chooses the bird's attack from the avatar's area and the state of its two lower leg cores.
 * PlanTurn stores the plan and the side flag, and SetupTurn sends both to the animator, using the
 * plan text itself as the trigger name.
 */
#include "game/battle/beast/brains/BirdBrain.h"

#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(BirdBrain, "DM") {
    type.Field("sideFlag", &BirdBrain::sideFlag, Engine::FieldAccess::Private);
    type.Field("coreLegBotR", &BirdBrain::coreLegBotR);
    type.Field("coreLegBotL", &BirdBrain::coreLegBotL);
}

Engine::Task<> BirdBrain::PlanTurn() {
    sideFlag = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::TopWedge);
    // The first match wins. With only the left leg alive, an avatar in the centre gets the centre
    // attack, but one outside the centre and both side wedges gets the fallback, since the leg
    // attack needs the right leg.
    if (IsAvatarInArea(ArenaArea::InsideCenter) && (IsBeastPartAlive(coreLegBotR) || IsBeastPartAlive(coreLegBotL)))
        plan(BeastPlanNames::Centre);
    else if (IsAvatarInArea(ArenaArea::LeftWedge) || IsAvatarInArea(ArenaArea::RightWedge))
        plan(BeastPlanNames::Sweep);
    else if (IsBeastPartAlive(coreLegBotR))
        plan(BeastPlanNames::BirdLeg);
    else
        plan(BeastPlanNames::BirdFallback);
    return Engine::CompletedTask();
}

Engine::Task<> BirdBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    BrainAnimator::SetBool(*this, BeastPlanNames::SecondSideParameter, sideFlag);
    return Engine::CompletedTask();
}

} // namespace DM
