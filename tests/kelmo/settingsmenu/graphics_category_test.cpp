// The graphics settings page: reading the real screen on every set-up, the
// resolution list, the trial of a new resolution with its countdown, UI scale
// reaching the canvases at once, and platforms that keep their resolution.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "kelmo/menus/GraphicsCategoryController.h"
#include "kelmo/menus/GraphicsCategoryView.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/ui/DropdownToggleButton.h"
#include "kelmo/ui/DropdownToggleButtonChoices.h"
#include "kelmo/ui/KelmoCanvas.h"
#include "kelmo/ui/SliderToggleButton.h"
#include "settings_menu_fixture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Positions of the two answers in the resolution alert, as passed to Answer.
enum : int { kRefuse = 0, kKeep = 1 };

// Builds a graphics page by hand and leaves its state attached but not yet set up. A test first
// adjusts the screen, platform or state, then calls Open, so each one decides what set-up finds.
// The alert helpers come from the base fixture.
class GraphicsCategory : public SettingsMenuTesting::AlertTest {
protected:
    void SetUp() override {
        AlertTest::SetUp();
        Screen::Reset();
        // Tests pick by position in this list: 0 is 1280 x 720, 1 is 1280 x 1024 and 2 is 1920 x
        // 1080. The current screen matches entry 0, so picking 1 or 2 is a real change.
        Screen::SetResolutions({{1280, 720}, {1280, 1024}, {1920, 1080}});
        Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
        PlatformState::isDesktop(true);
        KelmoCanvas::scaleFactor(1.0f);

        root = std::make_shared<BaseSettings>();
        // Defaults take the last supported size, so the state begins at 1920 x 1080 while the
        // screen is at 1280 x 720. Set-up has to replace the stored size with the real one.
        root->ResetToDefaults();
        auto category = Child(Ref<GameObject>(), "Graphics");
        // Kept inactive while the page is put together, so the components do not start before
        // their references are filled in. It is activated once the view and controller are wired.
        category->SetActive(false);
        auto page = Child(category, "Page");
        view = page->AddComponent<GraphicsCategoryView>();
        view->uiSlider = Child(page, "UIScale")->AddComponent<SliderToggleButton>();
        view->displayModeOption = Child(page, "DisplayMode")->AddComponent<ToggleButton>();
        auto resolutionRow = Child(page, "Resolution");
        view->resolutionOption = resolutionRow->AddComponent<ToggleButton>();
        auto panel = Child(Ref<GameObject>(), "Choices");
        panel->SetActive(false);
        auto dropdownObject = Child(resolutionRow, "Dropdown");
        auto label = Child(dropdownObject, "Label")->AddComponent<TextMeshProUGUI>();
        dropdown = dropdownObject->AddComponent<DropdownToggleButton>();
        dropdown->label = Ref<TMP_Text>(label);
        dropdown->choices = panel->AddComponent<DropdownToggleButtonChoices>();
        view->resolutionDropdown = dropdown;
        controller = category->AddComponent<GraphicsCategoryController>();
        // Must equal the key under which the root holds its graphics child, since the controller
        // is handed the root and not the child.
        controller->categoryKey = "graphics";
        controller->view = view;
        category->SetActive(true);
        controller->SetupState(root);
        Step();
    }

    void TearDown() override {
        // Platform flag, canvas scale and screen are static, so they are put back here for the
        // tests that follow.
        PlatformState::isDesktop(false);
        KelmoCanvas::scaleFactor(1.0f);
        Screen::Reset();
        AlertTest::TearDown();
    }

    // The menu binding and showing the page.
    void Open() {
        controller->Setup();
        controller->Show();
        Step();
    }
    void PickResolution(int32_t index) {
        // Raises the event a click in the list would raise, without opening the choices panel. The
        // index refers to the view's resolution list, so the page must be open first.
        dropdown->onChoiceChanged.Invoke(index);
        Step();
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const String& label : *dropdown->choiceList()) labels.push_back(label.str());
        return labels;
    }
    // Lets the countdown run out, closing the alert as it goes.
    void RunOut(const Task<bool>& applying) {
        Finish(Ref<OpenCloseView>(alertView));
        // At most 1280 frames are stepped, so a countdown that never ends fails the caller's
        // completion check instead of hanging the run.
        for (int frame = 0; frame < 20 * 64 && !applying.IsCompleted(); ++frame) {
            // The closing alert waits for the end of its animation, which is signalled by hand
            // here.
            if (alertView->isClosing()) alertView->Signal_OnAnimationComplete();
            Step();
        }
    }

    std::shared_ptr<BaseSettings> root;
    Ref<GraphicsCategoryView> view;
    Ref<DropdownToggleButton> dropdown;
    Ref<GraphicsCategoryController> controller;
};

TEST_F(GraphicsCategory, SetupReadsTheRealScreenAndLeavesTheStateClean) {
    // State and screen are made to disagree on purpose: 1920 x 1080 is stored against a real 1280
    // x 720, and the canvases are at 1.25 while the stored scale is 1. Each value checked below
    // must therefore have been read during set-up.
    root->graphics->resolutionWidth = 1920;
    root->graphics->resolutionHeight = 1080;
    root->graphics->isDirty(true);
    KelmoCanvas::scaleFactor(1.25f);
    int cleaned = 0;
    root->graphics->onMarkedClean += Delegate<void()>::Bind(&cleaned, [&cleaned] { ++cleaned; });

    Open();

    EXPECT_EQ(root->graphics->resolutionWidth, 1280);
    EXPECT_EQ(root->graphics->resolutionHeight, 720);
    EXPECT_EQ(root->graphics->displayMode, static_cast<int32_t>(DisplayMode::Windowed));
    EXPECT_FLOAT_EQ(root->graphics->uiScale, 1.25f);
    EXPECT_FALSE(controller->isDirty());
    // At least one notification is required, not an exact number, so set-up may mark the state
    // clean more than once.
    EXPECT_GE(cleaned, 1);
    EXPECT_EQ(dropdown->currentIndex(), 0) << "the stored 1280 x 720 is selected";
    EXPECT_EQ(dropdown->label->text().str(), "1280 x 720 (16:9)");
}

TEST_F(GraphicsCategory, LabelsCarryTheReducedAspectRatio) {
    struct Case { int32_t width, height; const char* label; };
    for (const Case& c : {Case{1920, 1080, "1920 x 1080 (16:9)"}, Case{1280, 1024, "1280 x 1024 (5:4)"},
                          Case{2560, 1080, "2560 x 1080 (64:27)"}, Case{1024, 768, "1024 x 768 (4:3)"},
                          Case{0, 0, "0 x 0 (0:0)"}}) {
        // Both sides are divided by their greatest common divisor. For 1920 x 1080 that is 120,
        // giving 16:9, and for 2560 x 1080 it is 40, giving 64:27. For 0 x 0 the divisor is 0, so
        // that case must avoid the division and still produce a label.
        EXPECT_EQ(GraphicsCategoryView::ResolutionLabel(c.width, c.height).str(), c.label);
    }
}

TEST_F(GraphicsCategory, TheListFollowsTheScreenAndTheLastMatchWins) {
    // The two 1920 x 1080 entries differ in their third value, which the label leaves out, so the
    // same text appears twice.
    Screen::SetResolutions({{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {2560, 1440, 60}});
    Screen::SetResolution(1920, 1080, FullScreenMode::ExclusiveFullScreen);
    Open();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1280 x 720 (16:9)", "1920 x 1080 (16:9)", "1920 x 1080 (16:9)",
                                                  "2560 x 1440 (16:9)"}));
    // Entries 1 and 2 both match the stored size, and the later one is selected.
    EXPECT_EQ(dropdown->currentIndex(), 2);
    ASSERT_EQ(view->resolutions.size(), 4u);
    EXPECT_EQ(view->resolutions[3], std::make_pair(2560, 1440));

    // A stored size the screen does not list selects the last entry.
    root->graphics->resolutionWidth = 1000;
    root->graphics->resolutionHeight = 500;
    view->ShowSavedResolution();
    EXPECT_EQ(dropdown->currentIndex(), 3);
    EXPECT_EQ(view->resolutions.size(), 4u) << "the list is rebuilt, not appended to";
}

TEST_F(GraphicsCategory, PickingAResolutionStoresItAndMarksTheStateDirty) {
    Open();
    PickResolution(2);
    EXPECT_EQ(root->graphics->resolutionWidth, 1920);
    EXPECT_EQ(root->graphics->resolutionHeight, 1080);
    EXPECT_TRUE(controller->isDirty());
    // Picking changes the state alone. The screen stays as it was until ApplyChanges runs.
    EXPECT_EQ(Screen::width(), 1280) << "nothing reaches the screen before apply";
}

TEST_F(GraphicsCategory, TheUIScaleSliderMovesTheCanvasesAtOnceAndAloneNeverAsks) {
    Open();
    // The slider event goes straight to the canvases for a live preview, bypassing the state. That
    // is why the test writes the scale into the state itself afterwards.
    view->uiSlider->onSliderValueChanged.Invoke(1.5f);
    EXPECT_FLOAT_EQ(KelmoCanvas::scaleFactor(), 1.5f);
    EXPECT_FALSE(controller->isDirty()) << "the slider itself does not touch the state";

    // The scale's own option row stores it.
    root->graphics->uiScale = 1.5f;
    root->graphics->isDirty(true);
    Task<bool> applying = controller->ApplyChanges();
    // Size and display mode still equal the screen's, so there is nothing to try out and the task
    // is complete on return, with no frame stepped.
    ASSERT_TRUE(applying.IsCompleted());
    EXPECT_TRUE(applying.Result());
    EXPECT_EQ(AlertOptions(), 0) << "nothing was asked";
    EXPECT_FALSE(controller->isDirty());
}

TEST_F(GraphicsCategory, CancellingPutsTheSnapshotScaleBackOnTheCanvases) {
    Open();
    view->uiSlider->onSliderValueChanged.Invoke(0.75f);
    root->graphics->uiScale = 0.75f;
    root->graphics->isDirty(true);
    // The snapshot dates from set-up, when the scale was 1. Restoring the state is not enough,
    // because the slider has already moved the canvases, so cancelling must push the old scale to
    // them as well.
    controller->CancelChanges();
    EXPECT_FLOAT_EQ(root->graphics->uiScale, 1.0f);
    EXPECT_FLOAT_EQ(KelmoCanvas::scaleFactor(), 1.0f);
}

TEST_F(GraphicsCategory, ANewResolutionIsTriedAndKeptOnlyWhenConfirmed) {
    Open();
    PickResolution(2);
    Task<bool> applying = controller->ApplyChanges();
    // Checked with no frame in between: ApplyChanges switches the screen before it first waits for
    // the answer. The state stays dirty until the player confirms.
    EXPECT_EQ(Screen::width(), 1920) << "the new resolution is on the screen while the player decides";
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);
    EXPECT_TRUE(controller->isDirty());
    // A fatal assertion inside a helper leaves just that helper. The wrapper makes it end the test
    // too, instead of going on with an unanswered alert.
    ASSERT_NO_FATAL_FAILURE(Answer(kKeep));
    for (int i = 0; i < 8 && !applying.IsCompleted(); ++i) Step();
    ASSERT_TRUE(applying.IsCompletedSuccessfully());
    EXPECT_TRUE(applying.Result());
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_FALSE(controller->isDirty());
    // The snapshot is parsed back rather than compared as text, so the check does not depend on
    // the JSON's layout. A later cancel would return to this width.
    EXPECT_EQ(SerializableState::FromJson<BaseGraphicsSettings>(controller->snapshotJson)->resolutionWidth,
              1920)
        << "the kept values are the new snapshot";
}

TEST_F(GraphicsCategory, RefusingOrLettingTheCountdownRunOutRestoresScreenAndState) {
    // Both ways out run on the same page, one after the other, so the first pass must leave no
    // open alert or dirty state behind for the second.
    for (bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "timed out");
        Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
        Open();
        // Mode and size both change, so both have to be rolled back. Entry 1 is 1280 x 1024, which
        // has the same width as before, so the height of 1024 against 720 is what tells trial and
        // restore apart.
        root->graphics->displayMode = static_cast<int32_t>(DisplayMode::Fullscreen);
        PickResolution(1);
        Task<bool> applying = controller->ApplyChanges();
        EXPECT_EQ(Screen::height(), 1024);
        EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::ExclusiveFullScreen);
        if (refuse) {
            ASSERT_NO_FATAL_FAILURE(Answer(kRefuse));
        } else {
            RunOut(applying);
        }
        // After the answer or the timeout the alert still has to finish closing before the task
        // completes, so it is helped along for up to eight rounds.
        for (int i = 0; i < 8 && !applying.IsCompleted(); ++i) Finish(Ref<OpenCloseView>(alertView));
        ASSERT_TRUE(applying.IsCompletedSuccessfully());
        EXPECT_FALSE(applying.Result());
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);
        EXPECT_EQ(root->graphics->resolutionHeight, 720);
        EXPECT_EQ(root->graphics->displayMode, static_cast<int32_t>(DisplayMode::Windowed));
        EXPECT_FALSE(controller->isDirty());
        EXPECT_FALSE(AlertMenuController::isActive());
    }
}

TEST_F(GraphicsCategory, WithoutResolutionChangesTheRowsHideAndApplyNeverAsks) {
    PlatformState::isDesktop(false);
    Open();
    EXPECT_FALSE(view->displayModeOption->gameObject()->activeSelf());
    EXPECT_FALSE(view->resolutionOption->gameObject()->activeSelf());
    // On a desktop platform this difference from the real 1280 x 720 would start a trial. Here the
    // apply succeeds at once and the screen is left alone.
    root->graphics->resolutionWidth = 1920;
    root->graphics->resolutionHeight = 1080;
    root->graphics->isDirty(true);
    Task<bool> applying = controller->ApplyChanges();
    ASSERT_TRUE(applying.IsCompleted());
    EXPECT_TRUE(applying.Result());
    EXPECT_EQ(AlertOptions(), 0);
    EXPECT_EQ(Screen::width(), 1280) << "the screen keeps its size";

    PlatformState::isDesktop(true);
    // Show reads the platform flag again each time, so the rows come back without another Setup.
    controller->Show();
    EXPECT_TRUE(view->displayModeOption->gameObject()->activeSelf());
    EXPECT_TRUE(view->resolutionOption->gameObject()->activeSelf());
}

} // namespace
