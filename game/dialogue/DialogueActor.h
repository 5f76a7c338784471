#pragma once
// DialogueActor: the root of an actor prefab in a conversation. Its own
// animator plays the on-screen and off-screen animations; the animator of its
// `actor` child plays the expressions (a trigger per expression name) and
// holds the facing flag. The overlay view places it in a side slot and sizes
// it through `offset`.
//
// Expressions: setting `expression` to a name fires the trigger of that name
// on the child's animator, once per change; a name the animator has no
// parameter of (the empty name and no name included) logs a warning, fires
// the fallback expression trigger and keeps the current expression. A name's
// parameter is looked for only the first time it is used.
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "game/data/DialogueData.h"

namespace DM {

class DialogueActor : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueActor, Engine::MonoBehaviour)
public:
    // Animator parameter names: triggers of the root's animator, then the
    // facing bool and the fallback expression trigger of the child's.
    static constexpr const char* StartTrigger = "Start";
    static constexpr const char* JoinTrigger = "Join";
    static constexpr const char* SwapInTrigger = "SwapIn";
    static constexpr const char* SwapOutTrigger = "SwapOut";
    static constexpr const char* LeaveTrigger = "Leave";
    static constexpr const char* EndTrigger = "End";
    static constexpr const char* FacingRightBool = "FacingRight";
    static constexpr const char* FallbackExpressionTrigger = "DefaultExpression";

    DialogueActor() = default;

    // Serialized ("Children").
    Engine::Ref<Engine::Transform> offset;
    Engine::Ref<Engine::Component> actor;
    // Serialized, hidden in the inspector.
    DialogueSideOfScreen preferredSide = DialogueSideOfScreen::None;
    Engine::String displayName;
    float actorHeight = 1.0f;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Animator> actorAnimator;
    Engine::Dictionary<Engine::String, int32_t> expressionHashes;

    bool isOnScreen() const noexcept { return isOnScreen_; }
    void isOnScreen(bool value) noexcept { isOnScreen_ = value; }
    // Null while no expression was set.
    const Engine::String& expression() const noexcept { return expression_; }
    void expression(const Engine::String& value);
    bool isFacingRight() const noexcept { return isFacingRight_; }
    void isFacingRight(bool value);

    // Each sets or clears isOnScreen, fires its trigger and waits for the clip.
    Engine::Task<> StartConversation();
    Engine::Task<> JoinConversation();
    Engine::Task<> SwapIn();
    Engine::Task<> SwapOut();
    Engine::Task<> LeaveConversation();
    Engine::Task<> EndConversation();

    // Scales `offset` to s, keeping the sign (mirroring) of each axis.
    void SetScale(float s);

    Engine::Task<> WaitForAnimationToFinish();

protected:
    void Awake() override;

private:
    Engine::Task<> Animate(bool onScreen, int32_t trigger);

    bool isOnScreen_ = false;
    Engine::String expression_;
    bool isFacingRight_ = true;
};

} // namespace DM
