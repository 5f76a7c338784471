/*
 * Runs the frog's turn in two steps: PlanTurn picks a plan key from health, status fields, the
 * previous plan and the avatar's area, and SetupTurn turns that key into flips and animator
 * triggers. The plan carries over between turns, which is how PlanTurn knows that the last attack
 * was vertical. SetupTurn may still replace the plan when no attacking part is left. It also arms
 * two tiles whose direct hits run React, and OnPostResolve starts the revival of the listed tiles.
 */
#include "game/battle/beast/brains/FrogBrain.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/ListField.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/battle/beast/brains/BrainAnimator.h"
#include "game/battle/fight/Entity.h"
#include "game/core/FlipConstraint.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(FrogBrain, "DM") {
    type.Field("phaseCore", &FrogBrain::phaseCore);
    type.Field("triggerTileA", &FrogBrain::triggerTileA);
    type.Field("triggerTileB", &FrogBrain::triggerTileB);
    type.Field("primaryAttackPart", &FrogBrain::primaryAttackPart);
    type.Field("secondaryAttackPartA", &FrogBrain::secondaryAttackPartA);
    type.Field("secondaryAttackPartB", &FrogBrain::secondaryAttackPartB);
    type.Field("restoredTiles", &FrogBrain::restoredTiles);
    type.Field("flip", &FrogBrain::flip);
    type.Field("phase", &FrogBrain::phase, Engine::FieldAccess::Private);
}

namespace {

// Starts the reaction's animation and gives it a moment before the trigger
// moves the avatar out of overlaps.
Engine::Task<> React(Engine::Ref<FrogBrain> brain, const char* trigger) {
    // An empty brain reference ends the reaction before the animator is touched.
    if (!brain) co_return;
    BrainAnimator::SetTrigger(*brain, trigger);
    // The task completes only after this wait, so whatever awaits the reaction is held for half a
    // second.
    Engine::WaitForSeconds wait(FrogBrain::kReactionSeconds);
    co_await wait;
}

bool Is(const Engine::String& plan, const char* name) { return plan == Engine::String(name); }

} // namespace

Engine::Task<> FrogBrain::PlanTurn() {
    if (!phaseCore) throw Engine::NullReferenceException("The frog brain has no phase core.");
    const float health = phaseCore->entity()->health()->percent();

    // Each phase tests only the threshold of the next one, so a phase change is planned once per
    // crossing and not on every turn spent below it. The comparisons are strict: health of exactly
    // a threshold does not count. In phase 3 no test can match.
    if ((health < kPhase3Below && phase == 2) || (health < kPhase2Below && phase == 1) ||
        (health < kPhase1Below && phase == 0)) {
        plan(BeastPlanNames::FrogPhaseChange);
        // The new phase comes from health and not from adding one, so a big loss skips phases. A
        // drop to 0.25 in phase 0 passes the 0.6 test and lands in phase 2, with a single
        // phase-change plan.
        phase = health < kPhase3Below ? 3 : health < kPhase2Below ? 2 : 1;
    } else if (GetStatusFieldCount() == 0) {
        // Overwrites a vertical plan as well, so a vertical attack may follow directly after a
        // no-field turn.
        plan(BeastPlanNames::FrogNoField);
    } else if (Is(plan(), BeastPlanNames::FrogVertical)) {
        // plan() still holds the previous turn's plan here, so this test must come before the
        // wedge test sets a new one.
        plan(BeastPlanNames::Sweep);
    } else if (IsAvatarInArea(ArenaArea::TopWedge) || IsAvatarInArea(ArenaArea::BottomWedge)) {
        plan(BeastPlanNames::FrogVertical);
    } else {
        plan(BeastPlanNames::Sweep);
    }
    return Engine::CompletedTask();
}

Engine::Task<> FrogBrain::SetupTurn() {
    // Flips from the previous turn would otherwise stay, because the branches below only switch
    // them on.
    BrainAnimator::ResetFlip(flip);
    BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogSetupTriggerA);
    BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogSetupTriggerB);

    if (Is(plan(), BeastPlanNames::FrogPhaseChange)) {
        if (IsAvatarInArea(ArenaArea::LeftHalf)) BrainAnimator::FlipHorizontally(flip);
        BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogPhaseChangeTrigger);
    } else if (Is(plan(), BeastPlanNames::Sweep)) {
        if (IsAvatarInArea(ArenaArea::LeftHalf)) BrainAnimator::FlipHorizontally(flip);
        // The primary part decides first; either secondary part is enough for the second
        // horizontal animation.
        if (IsBeastPartAlive(primaryAttackPart)) {
            BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogHorizontalTrigger);
        } else if (IsBeastPartAlive(secondaryAttackPartA) || IsBeastPartAlive(secondaryAttackPartB)) {
            BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogHorizontalTrigger2);
        } else {
            // Nothing left to attack with: the frog changes phase instead.
            BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogPhaseChangeTrigger);
            // Only the plan changes; the phase field stays, so the health thresholds still apply
            // as before.
            plan(BeastPlanNames::FrogPhaseChange);
        }
    } else if (Is(plan(), BeastPlanNames::FrogVertical)) {
        if (IsAvatarInArea(ArenaArea::TopHalf)) BrainAnimator::FlipVertically(flip);
        BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogVerticalTrigger);
    } else {
        // Reached for the no-field plan and for any plan not named above. Both flips are set
        // together or not at all.
        if (IsAvatarInArea(ArenaArea::BottomWedge) || IsAvatarInArea(ArenaArea::LeftWedge)) {
            BrainAnimator::FlipVertically(flip);
            BrainAnimator::FlipHorizontally(flip);
        }
        BrainAnimator::SetTrigger(*this, BeastPlanNames::FrogNoFieldTrigger);
    }

    // Re-armed every setup: a trigger replaced this way keeps its tile.
    Engine::Ref<FrogBrain> self(this);
    AddTrigger(triggerTileA, TriggerCallback::Bind(&triggerTileA, [self] {
                   return React(self, BeastPlanNames::FrogReactionTriggerA);
               }),
               TriggerCondition::DirectHit, false);
    AddTrigger(triggerTileB, TriggerCallback::Bind(&triggerTileB, [self] {
                   return React(self, BeastPlanNames::FrogReactionTriggerB);
               }),
               TriggerCondition::DirectHit, false);
    return Engine::CompletedTask();
}

void FrogBrain::OnPostResolve() {
    for (const Engine::Ref<TileData>& tile : restoredTiles) {
        if (!tile) continue;
        // Nothing is awaited because this hook returns void, so the revivals may still be running
        // when it returns.
        BrainAnimator::Start(tile->entity()->Resurrect(0));
    }
}

} // namespace DM
