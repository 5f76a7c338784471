/*
 * Chooses the turtle's attack from the avatar's area, with a shell attack that comes due on a
 * count of set-ups. PlanTurn reads the count and moves the shell state; SetupTurn plays the plan
 * and advances the count, so the rhythm depends on the two alternating.
 */
#include "game/battle/beast/brains/TurtleBrain.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"

namespace DM {

ENGINE_DEFINE_TYPE(TurtleBrain, "DM") {
    type.Field("sideFlag", &TurtleBrain::sideFlag, Engine::FieldAccess::Private);
    type.Field("setupCount", &TurtleBrain::setupCount, Engine::FieldAccess::Private);
    type.Field("shellAttackState", &TurtleBrain::shellAttackState, Engine::FieldAccess::Private);
    type.Field("headCore", &TurtleBrain::headCore);
    type.Field("shellLCore", &TurtleBrain::shellLCore);
    type.Field("shellRCore", &TurtleBrain::shellRCore);
}

Engine::Task<> TurtleBrain::PlanTurn() {
    sideFlag = IsAvatarInArea(ArenaArea::RightWedge) || IsAvatarInArea(ArenaArea::BottomWedge);
    Engine::Debug::Log(Engine::String("Turtle side " + std::string(sideFlag ? "right" : "left") + ", set-ups " +
                                      std::to_string(setupCount)),
                       this);

    // With one plan and one set-up a round, round 1 (count 0) goes from -1 to 0, round 2 (count 1)
    // stays at 0 and round 3 (count 2) reaches 1. A shell attack then resets to -1, and the next
    // falls due in round 5 (count 4).
    if (shellAttackState == -1) {
        shellAttackState = 0;
    } else if (setupCount % 2 == 0) {
        shellAttackState = 1;
        Engine::Debug::Log("Turtle shell attack due", this);
    }

    // The centre wins over a due shell attack, which stays at 1 and is tried again next round.
    if (IsAvatarInArea(ArenaArea::InsideCenter)) {
        plan(BeastPlanNames::Centre);
    } else if (shellAttackState == 1 && IsBeastPartAlive(shellLCore) && IsBeastPartAlive(shellRCore)) {
        plan(BeastPlanNames::TurtleShell);
        sideFlag = false;
        shellAttackState = -1;
    } else if (IsAvatarInArea(ArenaArea::TopWedge)) {
        // Opposite corners share a plan: A for top right and bottom left, B for the other two. The
        // side flag, false at the top and true at the bottom, tells them apart.
        plan(IsAvatarInArea(ArenaArea::RightHalf) ? BeastPlanNames::TurtleDiagonalA : BeastPlanNames::TurtleDiagonalB);
    } else if (IsAvatarInArea(ArenaArea::BottomWedge)) {
        plan(IsAvatarInArea(ArenaArea::LeftHalf) ? BeastPlanNames::TurtleDiagonalA : BeastPlanNames::TurtleDiagonalB);
    } else {
        plan(BeastPlanNames::Basic);
    }
    return Engine::CompletedTask();
}

Engine::Task<> TurtleBrain::SetupTurn() {
    BrainAnimator::SetTrigger(*this, plan());
    BrainAnimator::SetBool(*this, BeastPlanNames::SecondSideParameter, sideFlag);
    ++setupCount;
    return Engine::CompletedTask();
}

} // namespace DM
