/*
 * Gives the brains one way to reach their beast's animator and their flip constraint, with a clear
 * exception when either is absent. The flip calls write straight into the constraint's job data
 * and only ever switch a flag on, so ResetFlip has to come first in a setup that must not inherit
 * old flips. The Start overloads hand tasks to FireAndForget.
 */
#include "game/battle/beast/brains/BrainAnimator.h"

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/brains/BeastPlanNames.h"
#include "game/core/FlipConstraint.h"

namespace DM {

// The rampage resets the first side bool by the beast's own name for it.
static_assert(std::string_view(BeastPlanNames::FirstSideParameter) == std::string_view(Battle::Beast::kSideParameter));

namespace {

// Goes from brain to beast to animator and throws at the first empty link, so a trigger is not
// lost silently.
Engine::Animator& AnimatorOf(const BeastBrain& brain) {
    Engine::Ref<Battle::Beast> beast = brain.beast();
    if (!beast) throw Engine::NullReferenceException("The brain has no beast: it was not set up on a beast.");
    Engine::Ref<Engine::Animator> animator = beast->animator();
    if (!animator) throw Engine::NullReferenceException("The brain's beast has no animator.");
    return *animator;
}

FlipConstraintJobData& DataOf(const Engine::Ref<FlipConstraint>& flip) {
    if (!flip) throw Engine::NullReferenceException("The brain's flip constraint is not set.");
    return flip->data();
}

// Turns a task with a bool result into one without, dropping the result. The task is taken by
// value, so the coroutine owns it while it waits.
Engine::Task<> Awaiting(Engine::Task<bool> task) {
    co_await task;
}

} // namespace

void BrainAnimator::SetTrigger(const BeastBrain& brain, const Engine::String& trigger) {
    AnimatorOf(brain).SetTrigger(trigger);
}

void BrainAnimator::SetBool(const BeastBrain& brain, const Engine::String& parameter, bool value) {
    AnimatorOf(brain).SetBool(parameter, value);
}

void BrainAnimator::ResetFlip(const Engine::Ref<FlipConstraint>& flip) {
    FlipConstraintJobData& data = DataOf(flip);
    data.flipHorizontally = false;
    data.flipVertically = false;
}

void BrainAnimator::FlipHorizontally(const Engine::Ref<FlipConstraint>& flip) { DataOf(flip).flipHorizontally = true; }

void BrainAnimator::FlipVertically(const Engine::Ref<FlipConstraint>& flip) { DataOf(flip).flipVertically = true; }

void BrainAnimator::Start(const Engine::Task<>& task) { Engine::FireAndForget(task); }

void BrainAnimator::Start(Engine::Task<bool> task) { Engine::FireAndForget(Awaiting(std::move(task))); }

} // namespace DM
