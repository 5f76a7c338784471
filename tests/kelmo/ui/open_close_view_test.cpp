// Open and close views: the four states, the animator's parameters, hooks
// around animated and instant transitions, interruptions, deactivation, and
// the state behaviour that signals a finished animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/SignalAnimationComplete.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::OpenCloseView;
using Kelmo::ViewState;

// Records its hooks, with whether the object was active at each.
class RecordingView : public OpenCloseView {
    ENGINE_TYPE(RecordingView, OpenCloseView)
public:
    // In the order they ran. Tests clear it to look only at the hooks of the next transition.
    std::vector<std::string> hooks;

protected:
    void OnOpenStart() override { Note("openStart"); }
    void OnOpenFinish() override { Note("openFinish"); }
    void OnCloseStart() override { Note("closeStart"); }
    void OnCloseFinish() override { Note("closeFinish"); }

private:
    // The suffix shows on which side of an activation or deactivation a hook ran: a finish hook
    // after the object was switched off is stored as "closeFinish(inactive)".
    void Note(const char* hook) {
        hooks.push_back(std::string(hook) + (gameObject()->activeSelf() ? "" : "(inactive)"));
    }
};
ENGINE_DEFINE_TYPE(RecordingView, "Tests") {}

// The controller has the two parameters the view sets but just one idle state, so nothing in the
// animator ends a transition. Tests send the signal themselves and so choose the frame in which an
// animation counts as finished.
class OpenCloseViewTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = AnimatorController::New("view");
        controller->AddParameter(OpenCloseView::ParameterOpen, AnimatorControllerParameterType::Bool);
        controller->AddParameter(OpenCloseView::ParameterInstant, AnimatorControllerParameterType::Float);
        controller->AddLayer("Base Layer").AddState("Idle");
    }

    Ref<RecordingView> MakeView(bool active = true) {
        auto go = GameObject::New("view");
        // Switched off before the component is added, so the view does not wake until something
        // activates the object.
        if (!active) go->SetActive(false);
        auto view = go->AddComponent<RecordingView>();
        // No Animator is added here; it comes along with the view. The controller is read from the
        // member at this moment, so a derived fixture can replace it before calling this.
        go->GetComponent<Animator>()->runtimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
        return view;
    }

    static std::vector<std::string> Hooks(std::initializer_list<const char*> names) {
        return std::vector<std::string>(names.begin(), names.end());
    }

    std::shared_ptr<AnimatorController> controller;
};

TEST_F(OpenCloseViewTest, AnAnimatedOpenWaitsForTheSignal) {
    auto view = MakeView();
    EXPECT_TRUE(view->animator);
    Task<> open = view->Open();
    // Checked before any frame passes: Open sets the state and the animator's parameters within
    // the call, and only the end of the transition is left to later frames.
    EXPECT_TRUE(view->isOpening());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_TRUE(view->animator->GetBool(OpenCloseView::ParameterOpen));
    EXPECT_EQ(view->animator->GetFloat(OpenCloseView::ParameterInstant), 0.0f);
    // Frames alone do not finish an animated open; without the signal the task stays pending.
    Step(3);
    EXPECT_FALSE(open.IsCompleted());
    view->Signal_OnAnimationComplete();
    Step();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(view->isOpen());
    // The step that completed the opening has also moved the frame count on by one.
    EXPECT_EQ(view->openedOnFrame, Time::frameCount() - 1) << "the frame it became open";
    EXPECT_EQ(view->hooks, Hooks({"openStart", "openFinish"}));
}

TEST_F(OpenCloseViewTest, OpeningAnOpenViewOrClosingAClosedOneDoesNothing) {
    auto view = MakeView();
    view->OpenInstantly();
    view->hooks.clear();
    EXPECT_TRUE(view->Open().IsCompletedSuccessfully());
    view->CloseInstantly();
    // Leaves only what the second, needless close might add.
    view->hooks.clear();
    EXPECT_TRUE(view->Close().IsCompletedSuccessfully());
    EXPECT_TRUE(view->hooks.empty());
}

TEST_F(OpenCloseViewTest, OpeningTwiceRunsTheHooksOnce) {
    auto view = MakeView();
    Task<> first = view->Open();
    // The second call joins the opening under way: one signal completes both tasks, and the start
    // hook is not run again.
    Task<> second = view->Open();
    view->Signal_OnAnimationComplete();
    Step();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(view->hooks, Hooks({"openStart", "openFinish"}));
}

TEST_F(OpenCloseViewTest, ClosingDuringAnOpeningCutsItShort) {
    auto view = MakeView();
    Task<> open = view->Open();
    // Closing takes over at once. The opening's task still completes, so nobody awaiting it hangs,
    // but openFinish is left out because the view never got fully open.
    Task<> close = view->Close();
    Step();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_FALSE(close.IsCompleted());
    EXPECT_FALSE(view->animator->GetBool(OpenCloseView::ParameterOpen));
    // This signal belongs to the close, which was still waiting after the opening had ended.
    view->Signal_OnAnimationComplete();
    Step();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(view->isClosed());
    EXPECT_EQ(view->hooks, Hooks({"openStart", "closeStart", "closeFinish"}));
}

TEST_F(OpenCloseViewTest, DeactivatingDuringAnOpeningEndsItOpenWithoutTheFinishHook) {
    auto view = MakeView();
    Task<> open = view->Open();
    // An inactive object cannot play its animation to the end, so the view takes the state it was
    // heading for within this call. The task completes a frame later.
    view->gameObject()->SetActive(false);
    EXPECT_TRUE(view->isOpen());
    Step();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(view->hooks, Hooks({"openStart"}));
    // Moves the frame count on, so that the check of openedOnFrame below proves it was stamped
    // anew on enabling and not left from before.
    Step(2);
    view->gameObject()->SetActive(true);
    // Enabling applies the open state again as an instant transition, with both hooks, before
    // SetActive returns; the instant parameter at 1 confirms the kind.
    EXPECT_EQ(view->hooks, Hooks({"openStart", "openStart", "openFinish"}));
    EXPECT_EQ(view->openedOnFrame, Time::frameCount());
    EXPECT_EQ(view->animator->GetFloat(OpenCloseView::ParameterInstant), 1.0f);
}

TEST_F(OpenCloseViewTest, AViewThatNeverOpenedIgnoresEnabling) {
    auto view = MakeView();
    view->gameObject()->SetActive(false);
    view->gameObject()->SetActive(true);
    EXPECT_TRUE(view->hooks.empty());
    // 0 is the state before any transition. Enabling has no open or closed state to apply again,
    // so no hook runs.
    EXPECT_EQ(static_cast<int>(view->viewState), 0);
}

TEST_F(OpenCloseViewTest, ASignalFromBeforeTheTransitionIsForgotten) {
    auto view = MakeView();
    // Sent while no transition is running. Open has to drop it, or it would take this old signal
    // for the end of its own animation and finish within the next two frames.
    view->Signal_OnAnimationComplete();
    Task<> open = view->Open();
    Step(2);
    EXPECT_FALSE(open.IsCompleted());
    EXPECT_TRUE(view->isOpening());
}

TEST_F(OpenCloseViewTest, DeactivateOnCloseOrdersDifferForInstantAndAnimatedCloses) {
    auto view = MakeView();
    view->deactivateOnClose = true;
    view->OpenInstantly();
    view->hooks.clear();
    view->CloseInstantly();
    // The instant close switches the object off first, so the finish hook already sees it
    // inactive. The animated close further down runs the hook first.
    EXPECT_EQ(view->hooks, Hooks({"closeStart", "closeFinish(inactive)"}));
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // Activated from outside while closed: it deactivates itself again at once.
    view->hooks.clear();
    view->gameObject()->SetActive(true);
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // The object is inactive by now, so opening has to be allowed to activate it.
    view->activateOnOpen = true;
    view->OpenInstantly();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    view->hooks.clear();
    Task<> close = view->Close();
    view->Signal_OnAnimationComplete();
    Step();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(view->hooks, Hooks({"closeStart", "closeFinish"})) << "the animated close deactivates after its hook";
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(OpenCloseViewTest, ActivateOnOpenWakesAnInactiveViewWithoutReapplyingAState) {
    auto view = MakeView(false);
    view->activateOnOpen = true;
    // Enabling applies the last state again, which here would run the close hooks and switch back
    // to closed in the middle of the opening.
    view->viewState = ViewState::Closed;  // closed before, so an ordinary enable would re-close it
    Task<> open = view->Open();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(view->animator) << "woken before the animator is used";
    EXPECT_TRUE(view->isOpening());
    // One entry proves two things: the start hook runs before the object is activated, and waking
    // added no close hooks.
    EXPECT_EQ(view->hooks, Hooks({"openStart(inactive)"}));
    view->Signal_OnAnimationComplete();
    Step();
    EXPECT_TRUE(view->isOpen());
}

TEST_F(OpenCloseViewTest, StoppingPlayEndsAWaitingTransitionQuietly) {
    auto view = MakeView();
    Task<> open = view->Open();
    Testing::LogCapture log;
    // No step follows: stopping play has to complete the waiting task by itself, and without
    // logging an error.
    PlayerLoop::StopPlay();
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(log.ErrorCount(), 0);
    // Play is switched back on, so that the test ends in the state it began in.
    PlayerLoop::BeginPlay();
}

// The signal behaviour on real animator states.
class SignalTest : public OpenCloseViewTest {
protected:
    // Closed -> Opening (1 s clip, signals) -> Open; Open -> Closed.
    Ref<RecordingView> MakeAnimatedView() {
        clip = AnimationClip::New("opening");
        clip->length(1.0f);
        // Takes the place of the plain controller from SetUp; MakeView at the end picks up this
        // one.
        controller = AnimatorController::New("animated");
        controller->AddParameter(OpenCloseView::ParameterOpen, AnimatorControllerParameterType::Bool);
        controller->AddParameter(OpenCloseView::ParameterInstant, AnimatorControllerParameterType::Float);
        auto& layer = controller->AddLayer("Base Layer");
        layer.AddState("Closed").AddTransition("Opening").AddCondition(AnimatorConditionMode::If, 0, OpenCloseView::ParameterOpen);
        auto& opening = layer.AddState("Opening", clip);
        opening.AddStateMachineBehaviour<Kelmo::SignalAnimationComplete>();
        opening.AddTransition("Closed").AddCondition(AnimatorConditionMode::IfNot, 0, OpenCloseView::ParameterOpen);
        auto& toOpen = opening.AddTransition("Open");
        toOpen.hasExitTime = true;
        // With the one-second clip the exit lies half a second past its end. The state is
        // therefore still active when the clip has played through, and the signal cannot come from
        // leaving it.
        toOpen.exitTime = 1.5f;
        layer.AddState("Open").AddTransition("Closed").AddCondition(AnimatorConditionMode::IfNot, 0, OpenCloseView::ParameterOpen);
        return MakeView();
    }
    std::shared_ptr<AnimationClip> clip;
};

TEST_F(SignalTest, TheStateSignalsOnceWhenItHasPlayedThrough) {
    Time::frameTime(1.0 / 64.0);
    auto view = MakeAnimatedView();
    Task<> open = view->Open();
    // 60 frames of 1/64 s are 0.9375 s, just short of the clip's end. The 8 that follow make
    // 1.0625 s: past the end, but before the exit at 1.5.
    Step(60);
    EXPECT_TRUE(view->isOpening()) << "under one second of the clip";
    Step(8);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(view->isOpen());
}

TEST_F(SignalTest, LeavingTheStateEarlySendsNothing) {
    Time::frameTime(1.0 / 64.0);
    auto view = MakeAnimatedView();
    Task<> open = view->Open();
    Step(10);
    // Set directly on the animator and not through Close, so the view still waits as opening. A
    // signal sent on leaving the state would wrongly complete that opening.
    view->animator->SetBool(OpenCloseView::ParameterOpen, false);  // the state is left at a tenth
    Step(3);
    EXPECT_FALSE(view->animationComplete);
    EXPECT_FALSE(open.IsCompleted());
}

} // namespace
