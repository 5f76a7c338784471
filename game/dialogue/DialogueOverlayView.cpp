/*
 * Stages the actors and the dialogue box of a conversation and keeps the actors at a common scale.
 * The sideActors dictionary is the shared state: the move methods write it, and the scale check
 * and Update read it through Slot. A line runs in a fixed sequence: place the actor, set speaker
 * and text, open the box if needed, reveal. Whenever a slot gains or loses an actor during a move,
 * CheckForActorScaleChange picks a new target, which Update then approaches frame by frame. Awake
 * has to run first, because it fetches the animator and canvas scaler used throughout.
 */
#include "game/dialogue/DialogueOverlayView.h"

#include <algorithm>
#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/dialogue/DialogueAnimation.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

using Engine::Animator;
using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(DialogueOverlayView, "DM") {
    // Awake fetches these two with GetComponent, and later code uses them without a null test.
    type.Requires<Engine::Animator>();
    type.Requires<Engine::CanvasScaler>();
    type.Field("dialogueBox", &DialogueOverlayView::dialogueBox);
    type.Field("leftSide", &DialogueOverlayView::leftSide);
    type.Field("rightSide", &DialogueOverlayView::rightSide);
    type.Field("skipText", &DialogueOverlayView::skipText);
    type.Field("continueButton", &DialogueOverlayView::continueButton);
}

namespace {

// The hash is computed on the first call and kept for later ones.
int32_t OpenHash() {
    static const int32_t hash = Animator::StringToHash(DialogueOverlayView::OpenTrigger);
    return hash;
}
int32_t CloseHash() {
    static const int32_t hash = Animator::StringToHash(DialogueOverlayView::CloseTrigger);
    return hash;
}

// At the side parent's origin, at size 1, keeping the facing (the sign of x).
void Seat(DialogueActor& actor, Engine::Transform* parent) {
    Engine::Transform* own = actor.transform();
    own->SetParent(parent, false);
    own->localPosition(Engine::Vector3::zero());
    // MoveActorOnScreen sets the facing before it seats the actor, so a plain 1 for x could turn
    // the actor round. An x of -0.8 becomes -1.
    own->localScale(Engine::Vector3(Engine::Mathf::Sign(own->localScale().x), 1.0f, 1.0f));
}

} // namespace

void DialogueOverlayView::Awake() {
    animator = GetComponent<Animator>();
    canvasScaler = GetComponent<Engine::CanvasScaler>();
    if (skipText) skipLocalizedText = skipText->GetComponent<Kelmo::LocalizedText>();
    sideActors.Clear();
    // Both keys exist from here on, with null standing for an empty slot.
    sideActors.Add(DialogueSideOfScreen::Left, Ref<DialogueActor>());
    sideActors.Add(DialogueSideOfScreen::Right, Ref<DialogueActor>());
    actorScale = 1.0f;
    actorScaleFrom = 1.0f;
    actorScaleTo = 1.0f;
    actorScaleTimer = 0.0f;
    // Actors placed in the slots in the editor never take part.
    for (Engine::Transform* side : {leftSide.get(), rightSide.get()}) {
        if (!side) continue;
        for (Engine::Transform* child : *side) Engine::Object::Destroy(Ref<Engine::Object>(child->gameObject()));
    }
    if (skipLocalizedText) skipLocalizedText->localizedString(skipLocalizedText->localizedString());
}

void DialogueOverlayView::OnEnable() {
    if (continueButton)
        continueButton->onClick().AddListener({this, &DialogueOverlayView::OnContinueClicked});
}

void DialogueOverlayView::OnDisable() {
    if (continueButton) continueButton->onClick().RemoveAllListeners();
}

void DialogueOverlayView::OnContinueClicked() { onClick.Invoke(); }

Ref<DialogueActor> DialogueOverlayView::Slot(DialogueSideOfScreen side) const {
    // Starts as null, so a side that is not in the dictionary reads like an empty slot.
    Ref<DialogueActor> actor;
    sideActors.TryGetValue(side, actor);
    return actor;
}

Task<> DialogueOverlayView::Open() {
    animator->SetTrigger(OpenHash());
    Task<> finished = WaitForAnimationToFinish();
    co_await finished;
}

Task<> DialogueOverlayView::Close() {
    animator->SetTrigger(CloseHash());
    Task<> finished = WaitForAnimationToFinish();
    co_await finished;
}

Task<> DialogueOverlayView::StartConversation(Ref<DialogueActor> left, String leftExpression, Ref<DialogueActor> right,
                                              String rightExpression) {
    std::vector<Task<>> starting;
    // The slot is set even when the actor is null, which drops whoever stood there without a leave
    // animation.
    sideActors.Set(DialogueSideOfScreen::Left, left);
    if (left) {
        Seat(*left, leftSide.get());
        left->preferredSide = DialogueSideOfScreen::Left;
        left->gameObject()->SetActive(true);
        left->isFacingRight(true);
        left->expression(leftExpression);
        starting.push_back(left->StartConversation());
    }
    sideActors.Set(DialogueSideOfScreen::Right, right);
    if (right) {
        Seat(*right, rightSide.get());
        right->preferredSide = DialogueSideOfScreen::Right;
        right->gameObject()->SetActive(true);
        right->isFacingRight(false);
        right->expression(rightExpression);
        starting.push_back(right->StartConversation());
    }
    // Runs after both slots are set so that both heights count. Actors of height 1.6 and 1.0 give
    // 1 / 1.6 = 0.625 for the two of them.
    CheckForActorScaleChange(true);
    Task<> all = Engine::WhenAll(std::move(starting));
    co_await all;
}

Task<> DialogueOverlayView::SpeakLine(Ref<DialogueActor> actor, String text, String expression,
                                      DialogueSideOfScreen side, Engine::CancellationToken token) {
    // The move is not given the token: once started, a placement always completes.
    Task<> moving = MoveActorOnScreen(actor, expression, side, Engine::CancellationToken::None());
    co_await moving;
    // Cancelled during the move: the actor stays where it was placed and the box is left
    // untouched.
    if (token.IsCancellationRequested()) co_return;

    // Read after the move, which sets the facing from the side: an actor on the left faces right,
    // so onRight is false.
    const bool onRight = !actor->isFacingRight();
    Task<> speaker = dialogueBox->SetSpeaker(actor->displayName, onRight);
    Task<> prepared = dialogueBox->SetText(text);
    Task<> both = Engine::WhenAll(speaker, prepared);
    co_await both;
    // Speaker and text are already set when the box opens. A box still open from an earlier line
    // skips this step.
    if (!dialogueBox->isOpen()) {
        Task<> opening = dialogueBox->Open();
        co_await opening;
    }
    // The last look at the token; once the reveal has begun, cancelling it has no effect here.
    if (token.IsCancellationRequested()) co_return;
    Task<> revealing = dialogueBox->BeginRevealingText();
    co_await revealing;
}

Task<> DialogueOverlayView::MoveActorOnScreen(Ref<DialogueActor> actor, String expression, DialogueSideOfScreen side,
                                              Engine::CancellationToken token) {
    const Ref<DialogueActor> inLeft = Slot(DialogueSideOfScreen::Left);
    const Ref<DialogueActor> inRight = Slot(DialogueSideOfScreen::Right);
    // A value outside the enumeration stands on the right, where it is parented.
    if (side != DialogueSideOfScreen::None && side != DialogueSideOfScreen::Left) side = DialogueSideOfScreen::Right;
    // An actor already in a slot keeps it, so speaking again causes no move. When both slots are
    // taken by others and the newcomer has no preferred side, the right slot is chosen and its
    // occupant gets swapped out.
    if (side == DialogueSideOfScreen::None) {
        if (inLeft == actor)
            side = DialogueSideOfScreen::Left;
        else if (inRight == actor)
            side = DialogueSideOfScreen::Right;
        else if (actor->preferredSide != DialogueSideOfScreen::None)
            side = actor->preferredSide;
        else
            side = inRight ? DialogueSideOfScreen::Right : DialogueSideOfScreen::Left;
    }

    // Crossing over: leave the other slot first.
    const DialogueSideOfScreen other =
        side == DialogueSideOfScreen::Left ? DialogueSideOfScreen::Right : DialogueSideOfScreen::Left;
    if (Slot(other) == actor) {
        // Emptied before the wait, so Update stops scaling the actor while its leave animation
        // plays and the actor is not held in two slots later.
        sideActors.Set(other, Ref<DialogueActor>());
        Task<> leaving = actor->LeaveConversation();
        co_await leaving;
    }
    // The token counts at this point alone. Beyond it the placement runs through to the end of its
    // animation.
    if (token.IsCancellationRequested()) co_return;

    actor->gameObject()->SetActive(true);
    // Null keeps the current expression; an empty string is not null and is passed on.
    if (!expression.IsNull()) actor->expression(expression);
    actor->preferredSide = side;
    actor->isFacingRight(side == DialogueSideOfScreen::Left);
    Seat(*actor, side == DialogueSideOfScreen::Left ? leftSide.get() : rightSide.get());

    // Read afresh rather than taken from inLeft or inRight, because the slots may have changed
    // during the wait above. If the actor is already the occupant, neither branch runs and it has
    // just been reseated, without an animation.
    const Ref<DialogueActor> occupant = Slot(side);
    if (!occupant) {
        sideActors.Set(side, actor);
        CheckForActorScaleChange(false);
        Task<> joining = actor->JoinConversation();
        co_await joining;
    } else if (occupant != actor) {
        // The newcomer takes the slot before the scale check, so its height counts and the
        // outgoing actor's no longer does. Update likewise scales the newcomer from here on.
        sideActors.Set(side, actor);
        CheckForActorScaleChange(false);
        Task<> out = occupant->SwapOut();
        Task<> in = actor->SwapIn();
        Task<> swapping = Engine::WhenAll(out, in);
        co_await swapping;
    }
}

Task<> DialogueOverlayView::MoveActorOffScreen(Ref<DialogueActor> actor) {
    for (DialogueSideOfScreen side : {DialogueSideOfScreen::Left, DialogueSideOfScreen::Right}) {
        // A null actor would compare equal to an empty slot, so it is ruled out first.
        if (!actor || Slot(side) != actor) continue;
        sideActors.Set(side, Ref<DialogueActor>());
        Task<> leaving = actor->LeaveConversation();
        co_await leaving;
        // Checked after the leave animation, so the remaining actor does not change size while the
        // other is still going. If a 2.0 tall actor leaves a 1.25 tall one, the target goes from
        // 0.5 to 0.8.
        CheckForActorScaleChange(false);
    }
}

// Works through the actor found in the slot, so an empty side completes at once.
Task<> DialogueOverlayView::MoveActorOffScreen(DialogueSideOfScreen side) {
    const Ref<DialogueActor> actor = Slot(side);
    if (!actor) return Engine::CompletedTask();
    return MoveActorOffScreen(actor);
}

void DialogueOverlayView::ChangeExpression(const Ref<DialogueActor>& actor, const String& expression) {
    actor->expression(expression);
}

Task<> DialogueOverlayView::EndConversation() {
    // Empty slots and a closed box add no task, so there is nothing to wait for on their account.
    std::vector<Task<>> ending;
    if (const Ref<DialogueActor> left = leftActor()) ending.push_back(left->EndConversation());
    if (const Ref<DialogueActor> right = rightActor()) ending.push_back(right->EndConversation());
    if (dialogueBox->isOpen()) ending.push_back(dialogueBox->Close());
    Task<> all = Engine::WhenAll(std::move(ending));
    co_await all;
}

Task<> DialogueOverlayView::WaitForAnimationToFinish() {
    return DialogueAnimation::WaitForAnimationToFinish(animator);
}

void DialogueOverlayView::CheckForActorScaleChange(bool immediate) {
    float tallest = MinReferenceHeight;
    for (DialogueSideOfScreen side : {DialogueSideOfScreen::Left, DialogueSideOfScreen::Right}) {
        if (const Ref<DialogueActor> actor = Slot(side)) tallest = std::max(tallest, actor->actorHeight);
    }
    const float target = 1.0f / tallest;
    // Exact comparison is enough, since equal heights give the same quotient. Returning here also
    // lets a transition already heading for this target run on instead of restarting its timer.
    if (target == actorScaleTo) return;
    // Starts from the scale shown now, so a change in mid-transition continues without a jump.
    actorScaleFrom = actorScale;
    actorScaleTo = target;
    if (immediate) {
        actorScale = target;
        // A timer left running would make Update overwrite the snapped scale.
        actorScaleTimer = 0.0f;
    } else {
        actorScaleTimer = ScaleTransitionLength;
    }
}

void DialogueOverlayView::Update() {
    if (actorScaleTimer > 0.0f) {
        actorScaleTimer = std::max(0.0f, actorScaleTimer - Engine::Time::deltaTime());
        // With 2.2 s left t is 0, with 1.4 s left it is 1 - 0.8 / 1.6 = 0.5, and at 0.6 s it
        // reaches 1. Below that the formula exceeds 1, and the clamp holds the scale at its
        // target.
        const float t = Engine::Mathf::Clamp01(1.0f - (actorScaleTimer - ScaleTransitionHold) /
                                                          (ScaleTransitionLength - ScaleTransitionHold));
        actorScale = Engine::Mathf::Lerp(actorScaleFrom, actorScaleTo, Kelmo::ZeRere::Smooth(t, int32_t{2}));
    }
    // Computed even when no transition runs, so a changed screen height or a new slot actor is
    // picked up. Dividing by the canvas factor cancels the canvas's own scaling: height 2930,
    // actorScale 0.8 and factor 2 give 2 * 0.8 / 2 = 0.8.
    const float s = static_cast<float>(Engine::Screen::height()) / ReferenceScreenHeight * actorScale /
                    canvasScaler->scaleFactor();
    for (DialogueSideOfScreen side : {DialogueSideOfScreen::Left, DialogueSideOfScreen::Right}) {
        if (const Ref<DialogueActor> actor = Slot(side)) actor->SetScale(s);
    }
}

} // namespace DM
