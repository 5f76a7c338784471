// The boot scene's delay and the main menu controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/core/BootServicesCheck.h"
#include "game/core/DMInitializeScene.h"
#include "game/core/DMMainMenuController.h"
#include "kelmo/menus/MainMenuView.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "TransitionFixture.h"

namespace {

using namespace Engine;
using namespace SceneTesting;
using DM::DMInitializeScene;
using DM::DMMainMenuController;
using DM::SceneID;
using DM::SceneTransitioner;

// Replaces the default receiver for the main menu with a real menu controller. That menu writes
// nothing to the journal, while the other scenes keep their default receiver.
class BootAndMenu : public TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        builders[SceneID::MainMenu] = [this] {
            auto go = GameObject::New("Menu");
            // Kept inactive while the parts are wired. The controller subscribes to the view and
            // registers the button group when it is enabled, so both references must be in place
            // before SetActive(true).
            go->SetActive(false);
            auto group = go->AddComponent<Kelmo::ToggleButtonGroup>();
            view = go->AddComponent<Kelmo::MainMenuView>();
            view->buttonGroup = group;
            menu = go->AddComponent<DMMainMenuController>();
            menu->view = view;
            menu->startScene = SceneID::HomeBase;
            go->SetActive(true);
        };
    }

    // Both are empty until the main menu scene has been built, which is why the tests wait for
    // menu before they use them.
    Ref<Kelmo::MainMenuView> view;
    Ref<DMMainMenuController> menu;
};

TEST_F(BootAndMenu, BootAsksForTheMainMenuOnceWhenTheDelayHasPassed) {
    Testing::LogCapture log;
    auto boot = GameObject::New("Boot")->AddComponent<DMInitializeScene>();
    boot->delay = 1.5f;
    // The frame at which the summed frame time first reaches the delay.
    float sum = 0.0f;
    int frames = 0;
    // Adds up in float instead of dividing, so rounding builds up as in a running sum. With a
    // frame time of 0.5, for example, the sum passes 0.5 and 1.0 and stops at 1.5 with frames at
    // 3.
    while (sum < 1.5f) {
        sum += static_cast<float>(Time::frameTime());
        ++frames;
    }
    // Stops one frame short, so the request must come in the very next frame, neither earlier nor
    // later.
    Step(frames - 1);
    EXPECT_FALSE(boot->hasTransitioned);
    EXPECT_FALSE(log.Contains("Scene transition to MainMenu"));
    Step();
    EXPECT_TRUE(boot->hasTransitioned);
    EXPECT_EQ(log.CountContaining("Scene transition to MainMenu"), 1);
    StepUntil([&] { return SceneTransitioner::GetCurrentSceneID() == SceneID::MainMenu && overlay->isClosed(); }, 200);
    // Runs on well past the transition, so a repeated request would show in the log count.
    Step(30);
    EXPECT_EQ(log.CountContaining("Scene transition to MainMenu"), 1) << "asked for exactly once";
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BootAndMenu, AZeroDelayAsksInTheFirstFrame) {
    Testing::LogCapture log;
    auto boot = GameObject::New("Boot")->AddComponent<DMInitializeScene>();
    // The delay is left at its default, and a single frame must be enough to meet it.
    Step();
    EXPECT_TRUE(boot->hasTransitioned);
}

TEST_F(BootAndMenu, TheMenuReportsSetUpOnItsDataAndStartsTheGame) {
    Testing::LogCapture log;
    transitioner->TransitionToScene(SceneID::MainMenu);
    // menu is part of the condition because the overlay starts out closed; the wait must not end
    // before the scene has been built.
    StepUntil([&] { return menu && transitioner->isSceneSetUp && overlay->isClosed(); }, 100);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(overlay->isClosed()) << "the menu closes the overlay";
    EXPECT_TRUE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(view->buttonGroup));

    view->onStart.Invoke();
    view->onStart.Invoke();  // a quick second press cancels the first
    // The menu left no journal entry, so the first one comes from HomeBase's default receiver.
    // Both presses log a start and one is cancelled with a warning, yet the scene is built once.
    StepUntilEntered(1);
    EXPECT_EQ(SceneTransitioner::GetCurrentSceneID(), SceneID::HomeBase);
    EXPECT_EQ(built[SceneID::HomeBase], 1);
    EXPECT_EQ(log.CountContaining("Starting the game in scene HomeBase"), 2);
    EXPECT_EQ(log.CountContaining(LogType::Warning, "was cancelled"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BootAndMenu, ReEnablingLeavesOneSubscriptionOfEachHandler) {
    transitioner->TransitionToScene(SceneID::MainMenu);
    StepUntil([&] { return static_cast<bool>(menu); }, 100);
    ASSERT_TRUE(menu);
    // Disabling must undo what enabling did, for the event handlers and for the focus registration
    // alike.
    menu->enabled(false);
    EXPECT_EQ(view->onStart.Count(), 0);
    EXPECT_EQ(view->onSettings.Count(), 0);
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(view->buttonGroup));
    // Enabled again twice with one disable between. A handler that was not removed, or was added
    // twice, would raise a count above 1.
    menu->enabled(true);
    menu->enabled(false);
    menu->enabled(true);
    EXPECT_EQ(view->onStart.Count(), 1);
    EXPECT_EQ(view->onSettings.Count(), 1);
    EXPECT_EQ(view->onQuit.Count(), 1);
    EXPECT_EQ(view->onSocial.Count(), 1);
}

TEST_F(BootAndMenu, SocialLinksOpenTheirPagesAndOtherValuesNothing) {
    transitioner->TransitionToScene(SceneID::MainMenu);
    StepUntil([&] { return static_cast<bool>(menu); }, 100);
    ASSERT_TRUE(menu);
    // Counts from the present size, so pages opened earlier do not disturb the result. The
    // unlisted value 3 adds nothing, hence before + 2.
    const size_t before = Application::openedURLs().size();
    view->onSocial.Invoke(Kelmo::SocialLink::Twitter);
    view->onSocial.Invoke(Kelmo::SocialLink::Discord);
    view->onSocial.Invoke(static_cast<Kelmo::SocialLink>(3));
    const auto& urls = Application::openedURLs();
    ASSERT_EQ(urls.size(), before + 2);
    EXPECT_EQ(urls[before], DMMainMenuController::TwitterUrl);
    EXPECT_EQ(urls[before + 1], DMMainMenuController::DiscordUrl);
}

TEST_F(BootAndMenu, ABootSceneMissingAServiceOrAMenuSaysWhichAtOnce) {
    // A services root without managers and menus that name nothing or what the content lacks.
    auto rootObject = GameObject::New("Services");
    rootObject->SetActive(false);
    auto toolbox = rootObject->AddComponent<Kelmo::KelmoToolbox>();
    // The fixture registers text/a, so the alert menu adds no line to the expected errors. The
    // pause menu's key is not registered and the settings reference is left unset, which gives one
    // line each.
    toolbox->alertMenuReference = Kelmo::AssetReferenceAlertMenu("text/a");
    toolbox->pauseMenuReference = Kelmo::AssetReferencePauseMenu("UI/NoSuchMenu");
    Testing::LogCapture log;
    rootObject->SetActive(true);
    GameObject::New("Check")->AddComponent<DM::BootServicesCheck>();
    // Drops whatever activation and adding the check have logged, so the list below holds just the
    // errors of the next frame.
    log.Clear();
    Step();
    // Compared as a whole, so order counts too: the four services come first, then the menus.
    const std::vector<std::string> expected = {
        "Boot: The services root has no error controller.",
        "Boot: The services root has no platform controller.",
        "Boot: The services root has no input service.",
        "Boot: The services root has no settings controller.",
        "Boot: The services root's settings menu reference names no menu prefab.",
        "Boot: The services root's pause menu reference names 'UI/NoSuchMenu', which the content does not hold.",
    };
    std::vector<std::string> errors;
    for (const auto& entry : log.entries())
        if (entry.type == LogType::Error) errors.push_back(entry.condition.str());
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(DM::BootServicesCheck::Missing().size() == expected.size()) << "the transitioner is there";
}

} // namespace
