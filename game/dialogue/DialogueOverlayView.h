#pragma once
// DialogueOverlayView: the visible side of the conversation overlay, on its
// root beside the conversation player, an Animator and a CanvasScaler. It
// opens and closes the overlay, owns the dialogue box and two actor slots
// (left and right, at most one actor each), moves actors in and out of the
// slots with their animations, and forwards the continue button's click.
//
// Common actor size: the target scale is 1 / h, h the largest of 1.25 and
// the heights of the actors in the slots. Placing the opening actors snaps to
// it; any later change moves there over the first 1.6 s of a 2.2 s timer, by
// smoothstep applied twice. Every frame each slot actor is scaled by
// screen height / 1465 x actorScale / the canvas scale factor.
//
// Side of an actor asked onto no side: the slot it stands in, else the side
// it last stood on, else left while the right slot is empty and right
// otherwise.
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/DialogueActor.h"
#include "game/dialogue/DialogueBox.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class DialogueOverlayView : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueOverlayView, Engine::MonoBehaviour)
public:
    // The overlay's animator triggers (the dialogue box uses the same names).
    static constexpr const char* OpenTrigger = DialogueBox::OpenTrigger;
    static constexpr const char* CloseTrigger = DialogueBox::CloseTrigger;
    static constexpr float ScaleTransitionLength = 2.2f;
    // The last part of the timer in which the scale no longer moves.
    static constexpr float ScaleTransitionHold = 0.6f;
    static constexpr float MinReferenceHeight = 1.25f;
    // The screen height at which a scale of 1 shows actors at their size.
    static constexpr float ReferenceScreenHeight = 1465.0f;

    DialogueOverlayView() = default;

    // Raised when the continue button is clicked.
    Engine::Action<> onClick;

    // Serialized ("Children").
    Engine::Ref<DialogueBox> dialogueBox;
    Engine::Ref<Engine::Transform> leftSide;
    Engine::Ref<Engine::Transform> rightSide;
    // The skip prompt; it carries a LocalizedText.
    Engine::Ref<Engine::Component> skipText;
    Engine::Ref<Engine::Button> continueButton;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Kelmo::LocalizedText> skipLocalizedText;
    // Keys Left and Right always present; a value may be null.
    Engine::Dictionary<DialogueSideOfScreen, Engine::Ref<DialogueActor>> sideActors;
    float actorScale = 1.0f;
    float actorScaleFrom = 1.0f;
    float actorScaleTo = 1.0f;
    float actorScaleTimer = 0.0f;

    Engine::Ref<DialogueActor> leftActor() const { return Slot(DialogueSideOfScreen::Left); }
    void leftActor(const Engine::Ref<DialogueActor>& value) { sideActors.Set(DialogueSideOfScreen::Left, value); }
    Engine::Ref<DialogueActor> rightActor() const { return Slot(DialogueSideOfScreen::Right); }
    void rightActor(const Engine::Ref<DialogueActor>& value) { sideActors.Set(DialogueSideOfScreen::Right, value); }

    Engine::Task<> Open();
    Engine::Task<> Close();
    // Places the opening actors (either may be null) at once and plays their
    // start animations together.
    Engine::Task<> StartConversation(Engine::Ref<DialogueActor> left, Engine::String leftExpression,
                                     Engine::Ref<DialogueActor> right, Engine::String rightExpression);
    // Brings the actor on screen, then shows and reveals the line; completes
    // once the player advanced past it. A token cancelled before the reveal
    // begins ends it without revealing. The move itself is never cancelled.
    Engine::Task<> SpeakLine(Engine::Ref<DialogueActor> actor, Engine::String text, Engine::String expression,
                             DialogueSideOfScreen side, Engine::CancellationToken token);
    Engine::Task<> MoveActorOnScreen(Engine::Ref<DialogueActor> actor, Engine::String expression,
                                     DialogueSideOfScreen side, Engine::CancellationToken token);
    // Empties every slot holding the actor (left, then right), each after its
    // leave animation; at once when it is in none.
    Engine::Task<> MoveActorOffScreen(Engine::Ref<DialogueActor> actor);
    Engine::Task<> MoveActorOffScreen(DialogueSideOfScreen side);
    void ChangeExpression(const Engine::Ref<DialogueActor>& actor, const Engine::String& expression);
    // The actors' end animations and the box's close, together; slots keep their actors.
    Engine::Task<> EndConversation();
    Engine::Task<> WaitForAnimationToFinish();
    void CheckForActorScaleChange(bool immediate);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Ref<DialogueActor> Slot(DialogueSideOfScreen side) const;
    void OnContinueClicked();
};

} // namespace DM
