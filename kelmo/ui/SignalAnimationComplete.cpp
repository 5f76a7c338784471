/*
 * Sends a named message to the animated object once its state has played through. Entering the
 * state clears signalled; updates and the exit share one check, and the first to see the end
 * sends.
 */
#include "kelmo/ui/SignalAnimationComplete.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(SignalAnimationComplete, "Kelmo") {
    type.Field("message", &SignalAnimationComplete::message);
}

void SignalAnimationComplete::OnStateEnter(Animator*, const AnimatorStateInfo&, int32_t) { signalled = false; }

void SignalAnimationComplete::OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int32_t) {
    SignalIfPlayedThrough(animator, stateInfo);
}

// Catches an end that falls between updates: last seen at 0.98 and left at 1.02 still signals,
// left at 0.6 does not.
void SignalAnimationComplete::OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int32_t) {
    SignalIfPlayedThrough(animator, stateInfo);
}

void SignalAnimationComplete::SignalIfPlayedThrough(Animator* animator, const AnimatorStateInfo& stateInfo) {
    if (signalled || stateInfo.normalizedTime() < 1.0f) return;
    Signal(animator);
}

void SignalAnimationComplete::Signal(Animator* animator) {
    // The one-argument send requires a receiver: a missing one is logged by the engine.
    animator->gameObject()->SendMessage(message);
    signalled = true;
}

} // namespace Kelmo
