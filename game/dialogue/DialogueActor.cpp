/*
 * Sends each entrance or exit through Animate, which updates the on-screen flag, fires one trigger
 * and waits for the root's clip. The expression and facing setters act on the child's animator
 * instead and compare with a stored value first, so repeating the current value does nothing.
 * Awake has to run before any of this, because it fetches both animators and resets the stored
 * state.
 */
#include "game/dialogue/DialogueActor.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "game/dialogue/DialogueAnimation.h"

namespace DM {

using Engine::Animator;
using Engine::String;

ENGINE_DEFINE_TYPE(DialogueActor, "DM") {
    type.Requires<Engine::Animator>();
    type.Field("offset", &DialogueActor::offset);
    type.Field("actor", &DialogueActor::actor);
    type.Field("preferredSide", &DialogueActor::preferredSide);
    type.Field("displayName", &DialogueActor::displayName);
    type.Field("actorHeight", &DialogueActor::actorHeight);
}

namespace {

struct Hashes {
    int32_t start = Animator::StringToHash(DialogueActor::StartTrigger);
    int32_t join = Animator::StringToHash(DialogueActor::JoinTrigger);
    int32_t swapIn = Animator::StringToHash(DialogueActor::SwapInTrigger);
    int32_t swapOut = Animator::StringToHash(DialogueActor::SwapOutTrigger);
    int32_t leave = Animator::StringToHash(DialogueActor::LeaveTrigger);
    int32_t end = Animator::StringToHash(DialogueActor::EndTrigger);
    int32_t facingRight = Animator::StringToHash(DialogueActor::FacingRightBool);
    int32_t fallbackExpression = Animator::StringToHash(DialogueActor::FallbackExpressionTrigger);
};

// The names are hashed on the first call and the result is shared by all actors, so no hashing
// runs during static initialisation.
const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}

// A linear walk that compares names only, not parameter types.
bool HasParameter(const Animator& animator, const String& name) {
    for (const Engine::AnimatorControllerParameter& parameter : animator.parameters())
        if (parameter.name == name) return true;
    return false;
}

} // namespace

void DialogueActor::Awake() {
    animator = GetComponent<Animator>();
    if (actor) actorAnimator = actor->GetComponent<Animator>();
    expressionHashes.Clear();
    // Replaces whatever side was serialized, so a preference has to be set after Awake.
    preferredSide = DialogueSideOfScreen::None;
    isOnScreen_ = false;
    expression_ = String();
    // The setter ignores a first call with true, so the prefab's own scale and facing flag stay in
    // force until the actor is turned left.
    isFacingRight_ = true;
}

void DialogueActor::expression(const String& value) {
    if (value == expression_) return;
    int32_t hash = 0;
    const bool known = !value.IsNull() && expressionHashes.TryGetValue(value, hash);
    if (!known) {
        // The null test comes first, so a null name is never looked up among the parameters.
        if (value.IsNull() || !HasParameter(*actorAnimator, value)) {
            Engine::Debug::LogWarning("The dialogue actor '" + gameObject()->name() + "' has no expression '" +
                                          (value.IsNull() ? String("(none)") : value) +
                                          "'; it shows its default expression.",
                                      this);
            actorAnimator->SetTrigger(H().fallbackExpression);
            // Neither expression_ nor the cache has changed, so asking for the same unknown name
            // again repeats the warning and the fallback trigger.
            return;
        }
        hash = Animator::StringToHash(value);
        expressionHashes.Add(value, hash);
    }
    expression_ = value;
    actorAnimator->SetTrigger(hash);
}

void DialogueActor::isFacingRight(bool value) {
    if (value == isFacingRight_) return;
    isFacingRight_ = value;
    Engine::Transform* own = transform();
    Engine::Vector3 scale = own->localScale();
    // Taking the absolute value first makes the result independent of the old sign: an x of 2 or
    // -2 becomes -2 for left and 2 for right.
    scale.x = value ? std::fabs(scale.x) : -std::fabs(scale.x);
    own->localScale(scale);
    actorAnimator->SetBool(H().facingRight, value);
}

Engine::Task<> DialogueActor::Animate(bool onScreen, int32_t trigger) {
    // Set before the wait, so the flag already holds the new state while the clip is still
    // playing.
    isOnScreen_ = onScreen;
    animator->SetTrigger(trigger);
    Engine::Task<> finished = WaitForAnimationToFinish();
    co_await finished;
}

// These six differ only in the flag and the trigger: the first three bring the actor on screen,
// the last three take it off. They return Animate's task directly and are not coroutines
// themselves.
Engine::Task<> DialogueActor::StartConversation() { return Animate(true, H().start); }
Engine::Task<> DialogueActor::JoinConversation() { return Animate(true, H().join); }
Engine::Task<> DialogueActor::SwapIn() { return Animate(true, H().swapIn); }
Engine::Task<> DialogueActor::SwapOut() { return Animate(false, H().swapOut); }
Engine::Task<> DialogueActor::LeaveConversation() { return Animate(false, H().leave); }
Engine::Task<> DialogueActor::EndConversation() { return Animate(false, H().end); }

void DialogueActor::SetScale(float s) {
    const Engine::Vector3 current = offset->localScale();
    // Only the sign of the old scale is used: with s = 1.5, a scale of (-2, 1, 1) becomes (-1.5,
    // 1.5, 1.5). Repeated calls therefore do not multiply up.
    offset->localScale(Engine::Vector3(Engine::Mathf::Sign(current.x) * s, Engine::Mathf::Sign(current.y) * s,
                                       Engine::Mathf::Sign(current.z) * s));
}

Engine::Task<> DialogueActor::WaitForAnimationToFinish() {
    return DialogueAnimation::WaitForAnimationToFinish(animator);
}

} // namespace DM
