// The pause menu: the ways out of a pause and their order, the time scale
// over a pause, the guarded leave flows and the refused second pause.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "kelmo/demo/Rotato.h"
#include "kelmo/menus/PauseMenuController.h"
#include "kelmo/menus/PauseMenuView.h"
#include "kelmo/menus/PauseOverlay.h"
#include "../settingsmenu/settings_menu_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// The fixture runs a real controller and view, but the tests send the view's animation-complete
// signal themselves and step the frames. A test starts a pause, keeps the returned task, triggers
// a way out, and then steps until the task completes. The time scale and
// PauseMenuController::isActive are static, so they are reset both before and after each test.
class PauseMenu : public SettingsMenuTesting::AlertTest {
protected:
    void SetUp() override {
        AlertTest::SetUp();
        PauseMenuController::isActive = false;
        Time::timeScale(1.0f);
        auto menu = GameObject::New("PauseMenu");
        // The object stays inactive while it is wired, so the button fields and controller->view
        // are set before the activation below starts the components.
        menu->SetActive(false);
        view = ViewObject(menu, "View")->AddComponent<PauseMenuView>();
        view->resumeButton = Child(view->gameObject(), "Resume")->AddComponent<ToggleButton>();
        view->settingsButton = Child(view->gameObject(), "Settings")->AddComponent<ToggleButton>();
        view->mainMenuButton = Child(view->gameObject(), "MainMenu")->AddComponent<ToggleButton>();
        view->quitButton = Child(view->gameObject(), "Quit")->AddComponent<ToggleButton>();
        view->buttonGroup = Child(view->gameObject(), "Buttons")->AddComponent<ToggleButtonGroup>();
        controller = menu->AddComponent<PauseMenuController>();
        controller->view = view;
        menu->SetActive(true);
        // The overlay and orbit demo tests never hand their component this controller. They reach
        // it through the services root, so it has to be registered here.
        toolbox->pauseMenu = controller;
        Step();
    }
    void TearDown() override {
        AlertTest::TearDown();
        // The statics are reset after the base teardown, so whatever value that teardown leaves in
        // them is overwritten.
        Time::timeScale(1.0f);
        PauseMenuController::isActive = false;
    }

    // Starts a pause and plays the view's opening to its end, returning the task while it is still
    // running. The task completes only after a way out has been taken. The flag is what
    // hasUnsavedChanges() then reports, and when it is true, leaving raises a question first.
    Task<UnpauseType> Pause(bool unsaved = false) {
        Task<UnpauseType> pausing = controller->ResolvePause(unsaved);
        Finish(Ref<OpenCloseView>(view));
        EXPECT_TRUE(view->isOpen());
        return pausing;
    }
    // Lets a resume's close and easing run; returns the time scales seen.
    std::vector<float> Settle(const Task<UnpauseType>& pausing) {
        std::vector<float> scales;
        // The cap makes a resume that never completes fail in the caller's assertion instead of
        // hanging. Easing over 0.1 s at 64 frames per second needs about 7 frames, so 40 leaves
        // ample room for the close as well.
        for (int i = 0; i < 40 && !pausing.IsCompleted(); ++i) {
            if (view->isClosing()) view->Signal_OnAnimationComplete();
            Step();
            // Sampled after the step, so the first entry is the scale one frame into the resume
            // and the starting 0 is not recorded.
            scales.push_back(Time::timeScale());
        }
        return scales;
    }

    Ref<PauseMenuView> view;
    Ref<PauseMenuController> controller;
};

TEST_F(PauseMenu, ResumeEasesTheTimeScaleBackExactlyToItsEarlierValue) {
    // A value other than 1 tells restoring the earlier scale apart from resetting it to the
    // default.
    Time::timeScale(0.5f);
    auto pausing = Pause();
    EXPECT_TRUE(KelmoToolbox::isPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    view->resumeButton->onClicked.Invoke();
    std::vector<float> scales = Settle(pausing);
    ASSERT_TRUE(pausing.IsCompletedSuccessfully());
    EXPECT_EQ(pausing.Result(), UnpauseType::Resume);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "exactly the value from before the pause";
    EXPECT_FALSE(PauseMenuController::isActive);
    EXPECT_TRUE(view->isClosed());
    // 0.1 s times 64 is 6.4 frames, so a minimum of 5 leaves some slack. Being an ASSERT, it also
    // guards the scales[0] access below.
    ASSERT_GE(scales.size(), 5u) << "0.1 s at 64 frames per second takes several frames";
    // Equal neighbours are allowed; only a step backwards fails.
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_GE(scales[i], scales[i - 1]);
    // One frame is 0.0156 s, or 0.156 of the easing time. Smoothstep turns that into about 0.066,
    // and times the target 0.5 the scale is about 0.033.
    EXPECT_LT(scales[0], 0.25f) << "smoothstep starts slowly";
}

TEST_F(PauseMenu, EachWayOutResumesAndTheFirstWins) {
    enum class Way { Button, PauseAction, CancelKey };
    // All rounds use the same controller, so the loop also shows that a finished pause can be
    // followed by a new one.
    for (Way way : {Way::Button, Way::PauseAction, Way::CancelKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto pausing = Pause();
        // Moves past the frame in which the view opened, because a cancel press in that frame is
        // ignored.
        Step();
        if (way == Way::Button) view->resumeButton->onClicked.Invoke();
        if (way == Way::PauseAction) Tap(*keyboard->FindKey("p"));
        if (way == Way::CancelKey) Tap(keyboard->escapeKey());
        // The type is set as soon as the way out is taken, before the closing and easing have run,
        // so it can be read ahead of Settle.
        EXPECT_EQ(controller->unpauseType, UnpauseType::Resume);
        // With no unsaved changes this would leave without asking, so an overwritten type would
        // show up here and in the task's result.
        controller->GotoMainMenu();
        EXPECT_EQ(controller->unpauseType, UnpauseType::Resume) << "a later way out is ignored";
        Settle(pausing);
        ASSERT_TRUE(pausing.IsCompleted());
        EXPECT_EQ(pausing.Result(), UnpauseType::Resume);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(PauseMenu, TheCancelPressOfTheOpeningFrameIsIgnored) {
    auto pausing = Pause();
    // Pretend the view finished opening in the frame about to run.
    view->openedOnFrame = Time::frameCount() + 1;
    // Tap runs the frame that openedOnFrame was set to, so the press falls in the opening frame
    // and must not count.
    Tap(keyboard->escapeKey());
    EXPECT_EQ(controller->unpauseType, UnpauseType::None);
    // The same key in a later frame does count, so it was the frame that blocked the first press
    // and not the key.
    Tap(keyboard->escapeKey());
    EXPECT_EQ(controller->unpauseType, UnpauseType::Resume);
    Settle(pausing);
}

TEST_F(PauseMenu, WhileTheQuestionIsUpNothingResumesAndStayingKeepsThePause) {
    // Unsaved changes make the main menu button raise the question instead of leaving at once.
    auto pausing = Pause(true);
    Step();
    view->mainMenuButton->onClicked.Invoke();
    Finish(Ref<OpenCloseView>(alertView));
    ASSERT_TRUE(AlertMenuController::isActive());
    // isBusy holds while the leave flow waits for its answer, and during that time the pause key
    // and the cancel key must not resume.
    EXPECT_TRUE(controller->isBusy);
    Tap(*keyboard->FindKey("p"));
    Tap(keyboard->escapeKey());
    EXPECT_EQ(controller->unpauseType, UnpauseType::None);
    // The cancel key answered the question itself: stay.
    for (int i = 0; i < 8 && AlertMenuController::isActive(); ++i) Finish(Ref<OpenCloseView>(alertView));
    ASSERT_FALSE(AlertMenuController::isActive());
    // One more frame lets the leave flow take up the answer and clear isBusy.
    Step();
    EXPECT_FALSE(controller->isBusy);
    EXPECT_EQ(controller->unpauseType, UnpauseType::None);
    EXPECT_TRUE(view->isOpen());
    EXPECT_TRUE(PauseMenuController::isActive);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Staying did not end the pause, so the test resumes by hand to let the task complete before
    // teardown.
    controller->Resume();
    Settle(pausing);
}

TEST_F(PauseMenu, LeavingSetsTheTimeScaleToOneBeforeTheSceneLoads) {
    // The defaults are values that the expectations reject, so a callback that never ran cannot
    // pass for a correct one.
    struct Seen {
        bool loaded = false;
        float scale = -1.0f;
        bool paused = true;
    };
    auto seen = std::make_shared<Seen>();
    // The callback samples the state at the moment of loading, since a check after the load could
    // miss a wrong order. It holds the shared pointer by value, which keeps the record alive as
    // long as the registration.
    SceneManager::Register({"MainMenu", -1, "", [seen](Scene) {
                                seen->loaded = true;
                                seen->scale = Time::timeScale();
                                seen->paused = PauseMenuController::isActive;
                            }});
    for (bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved);
        *seen = Seen{};
        // With 0.5 as the earlier value, a scale of 1 at load can be neither the restored value
        // nor the paused 0.
        Time::timeScale(0.5f);
        auto pausing = Pause(unsaved);
        view->mainMenuButton->onClicked.Invoke();
        if (unsaved) Answer(1);  // discard
        StepUntil([&] { return seen->loaded; }, 20);
        ASSERT_TRUE(pausing.IsCompleted());
        EXPECT_EQ(pausing.Result(), UnpauseType::Leave);
        EXPECT_TRUE(seen->loaded);
        EXPECT_EQ(seen->scale, 1.0f);
        EXPECT_FALSE(seen->paused);
        if (!unsaved) {
            // The scene load replaced the menu: rebuild it for the next round.
            TearDown();
            // Setup is called by hand to pair with the teardown above, which gives the second
            // round a fresh menu and controller.
            SetUp();
            SceneManager::Register({"MainMenu", -1, "", [seen](Scene) {
                                        seen->loaded = true;
                                        seen->scale = Time::timeScale();
                                        seen->paused = PauseMenuController::isActive;
                                    }});
        }
    }
}

TEST_F(PauseMenu, ASecondPauseIsRefusedWithAWarningAndLeavesTheFirstAlone) {
    auto pausing = Pause();
    // The capture starts after the first pause, so it counts only what the refused call logs.
    Testing::LogCapture log;
    // The argument differs from the first pause's false, so a refused call that still stored it
    // would be caught by the hasUnsavedChanges() check.
    auto second = controller->ResolvePause(true);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(second.Result(), UnpauseType::None);
    EXPECT_EQ(log.CountContaining(LogType::Warning, "already running"), 1);
    EXPECT_EQ(log.CountContaining(LogType::Error, "PauseMenuController"), 0);
    EXPECT_TRUE(PauseMenuController::isActive);
    EXPECT_FALSE(controller->hasUnsavedChanges());
    controller->Resume();
    Settle(pausing);
    EXPECT_EQ(pausing.Result(), UnpauseType::Resume);
}

TEST_F(PauseMenu, ANonPositiveEasingTimeSetsTheTargetAtOnce) {
    // Neither duration leaves any time to ease over, so the task must already be complete when the
    // call returns, with no frame stepped.
    for (float duration : {0.0f, -1.0f}) {
        controller->resumeTimeScaleLerpTime = duration;
        Time::timeScale(0.0f);
        auto easing = controller->LerpTimescale(0.75f);
        EXPECT_TRUE(easing.IsCompleted());
        EXPECT_EQ(Time::timeScale(), 0.75f);
    }
}

TEST_F(PauseMenu, WithoutTimeScaleZeroTheTimeScaleIsLeftAloneOnResume) {
    controller->setTimeScaleToZero = false;
    // With 0.5, a resume that wrote 1 or a pause that wrote 0 would both be noticed.
    Time::timeScale(0.5f);
    auto pausing = Pause();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    controller->Resume();
    Settle(pausing);
    EXPECT_EQ(pausing.Result(), UnpauseType::Resume);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(PauseMenu, TheOverlayPausesWithUnsavedChanges) {
    auto overlayObject = GameObject::New("Overlay");
    overlayObject->SetActive(false);
    auto overlay = overlayObject->AddComponent<PauseOverlay>();
    overlay->pauseButton = Child(overlayObject, "Button")->AddComponent<ToggleButton>();
    overlayObject->SetActive(true);
    Step();
    // The click gives the test no task to wait on, so the loop below watches isActive instead of
    // calling Settle.
    overlay->pauseButton->onClicked.Invoke();
    Finish(Ref<OpenCloseView>(view));
    EXPECT_TRUE(PauseMenuController::isActive);
    EXPECT_TRUE(controller->hasUnsavedChanges());
    controller->Resume();
    for (int i = 0; i < 40 && PauseMenuController::isActive; ++i) {
        if (view->isClosing()) view->Signal_OnAnimationComplete();
        Step();
    }
    EXPECT_FALSE(PauseMenuController::isActive);
}

TEST_F(PauseMenu, TheOrbitDemoPausesThroughTheServicesRootsMenu) {
    auto spinner = GameObject::New("Spinner")->AddComponent<Rotato>();
    spinner->enabled(false);  // only its pause is played here
    // This task carries no result, so Settle cannot take it and its loop is repeated below. It
    // completes only once the resume has ended.
    Task<> pausing = spinner->Pause();
    Finish(Ref<OpenCloseView>(view));
    EXPECT_TRUE(PauseMenuController::isActive);
    EXPECT_TRUE(controller->hasUnsavedChanges());
    controller->Resume();
    for (int i = 0; i < 40 && !pausing.IsCompleted(); ++i) {
        if (view->isClosing()) view->Signal_OnAnimationComplete();
        Step();
    }
    EXPECT_TRUE(pausing.IsCompletedSuccessfully());
    EXPECT_FALSE(PauseMenuController::isActive);
}

} // namespace
