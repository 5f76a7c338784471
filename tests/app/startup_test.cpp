// The game's start-up as the shipped content builds it: the boot scene's
// persistent services keep one instance each across boots and scene changes
// and keep what they were given; a logged error stops the game with the
// error report, which the runner prints before it exits non-zero.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "app/HuntControls.h"
#include "app/HuntFixture.h"
#include "app/Runner.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/UIInputBridge.h"
#include "engine/ui/EventSystem.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "game/state/SaveSystem.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/errors/ErrorDisplayController.h"
#include "kelmo/errors/ErrorDisplayView.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/SettingsController.h"
#include "kelmo/ui/TextStampManager.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
namespace Hunt = Runner::Hunt;
using DM::SceneID;
using Engine::Object;
using Engine::Ref;

// Passes true to take in inactive objects as well, so a switched-off copy of a service cannot hide
// from the count.
template <class T>
size_t Count() {
    return Object::FindObjectsOfType<T>(true).size();
}

// Starts the game on a fresh data folder and leaves the frame loop to the test: nothing advances
// until Until runs frames. The log is captured throughout, so a test can assert on it and a
// failure can print it.
class Startup : public testing::Test {
protected:
    void SetUp() override {
        data = HuntTests::FreshDataFolder("startup");
        HuntTests::BeginHunt(data);
    }
    void TearDown() override {
        // The captured log is printed only for a failed test, and before the game is shut down, so
        // that it ends with what the test itself caused.
        if (HasFailure())
            for (const Testing::LogEntry& entry : log.entries()) std::cerr << "  " << entry.condition.str() << '\n';
        // The game ends before its data folder is removed, so it is not running on a folder that
        // has gone.
        HuntTests::EndHunt();
        fs::remove_all(data);
    }
    // Runs frames until the condition holds, at most `frames` of them. The condition is tested
    // before each frame and once more at the end: with 10 frames it is asked up to 11 times, and
    // one that already holds runs no frame. A condition that holds is asked twice, so it must be
    // free of side effects.
    bool Until(const std::function<bool()>& done, int32_t frames = 1200) {
        for (int32_t i = 0; i < frames && !done(); ++i) Engine::PlayerLoop::RunFrame();
        return done();
    }
    bool Settled(SceneID scene) {
        return Until([scene] { return Hunt::SceneSettled(scene); });
    }

    Testing::LogCapture log;
    fs::path data;
};

TEST_F(Startup, EachServiceOfTheBootSceneIsOneInstanceAfterTwoBootsAndThreeSceneChanges) {
    ASSERT_TRUE(Settled(SceneID::MainMenu));
    // These handles to the first boot's instances are kept for the end of the test, where they are
    // compared with whatever the services' accessors return by then.
    const Ref<Kelmo::KelmoToolbox> toolbox = Kelmo::KelmoToolbox::I;
    ASSERT_TRUE(toolbox);
    const Ref<DM::SceneTransitioner> transitioner = DM::SceneTransitioner::I();
    const Ref<Kelmo::TextStampManager> stamps = Kelmo::TextStampManager::I();
    const Ref<DM::SaveSystem> saves = DM::SaveSystem::I();
    const std::shared_ptr<Engine::InputActionAsset> actions = Kelmo::KelmoInput::I->playerInput()->actions().lock();
    ASSERT_TRUE(actions);

    // The second boot: its copies of the services give way, and it goes on to the main menu again.
    Engine::SceneManager::LoadScene(0);
    // The main menu is still the active scene when the load is requested. Without first seeing the
    // boot scene, the wait for the main menu below could hold at once and the second boot would go
    // unobserved.
    ASSERT_TRUE(Until([] { return Engine::SceneManager::GetActiveScene().name() == Engine::String("Boot"); }, 10));
    ASSERT_TRUE(Until([] { return Hunt::ActiveScene() == SceneID::MainMenu; }));
    ASSERT_TRUE(Settled(SceneID::MainMenu));
    // Three scene changes: the loading scene, the home base, and back to the main menu from its pause menu.
    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("StartButton"); }, 60));
    Hunt::Press("StartButton");
    ASSERT_TRUE(Settled(SceneID::HomeBase));
    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("PauseButton"); }, 120));
    Hunt::Press("PauseButton");
    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("MainMenuButton"); }, 120));
    Hunt::Press("MainMenuButton");
    // The question is answered once it is open (a choice made while it opens is dropped).
    ASSERT_TRUE(Until([&] { return toolbox->alertMenu && toolbox->alertMenu->view->isOpen(); }, 120));
    Ref<Kelmo::AlertMenuController> alert = toolbox->alertMenu;
    // The options are in display order, so index 1 is the second one, which confirms leaving; the
    // first would stay in the game.
    Hunt::Click(Ref<Engine::Selectable>(alert->view->optionPool->GetAll<Kelmo::ToggleButton>()[1]), "confirm");
    ASSERT_TRUE(Settled(SceneID::MainMenu));
    Engine::PlayerLoop::RunFrame();

    // A count of 2 would mean that the second boot's copy stayed beside the first, and 0 that the
    // service was lost in a scene change.
    EXPECT_EQ(Count<Kelmo::KelmoToolbox>(), 1u);
    EXPECT_EQ(Count<Kelmo::ErrorController>(), 1u);
    EXPECT_EQ(Count<Kelmo::PlatformController>(), 1u);
    EXPECT_EQ(Count<Kelmo::KelmoInput>(), 1u);
    EXPECT_EQ(Count<Kelmo::SettingsController>(), 1u);
    EXPECT_EQ(Count<Kelmo::TextStampManager>(), 1u);
    EXPECT_EQ(Count<DM::SceneTransitioner>(), 1u);
    EXPECT_EQ(Count<DM::LoadingOverlayView>(), 1u);
    EXPECT_EQ(Count<DM::SaveSystem>(), 1u);
    EXPECT_EQ(Count<Engine::EventSystem>(), 1u);
    EXPECT_EQ(Count<Engine::UIInputBridge>(), 1u);
    EXPECT_EQ(Count<Kelmo::PauseMenuController>(), 1u);
    EXPECT_EQ(Count<Kelmo::AlertMenuController>(), 1u);
    // The first ones, each still holding what it was given.
    EXPECT_EQ(Kelmo::KelmoToolbox::I, toolbox);
    // The counts alone would also pass if a later copy had replaced the first instance; comparing
    // with the handles taken after the first boot rules that out.
    EXPECT_EQ(DM::SceneTransitioner::I(), transitioner);
    EXPECT_EQ(Kelmo::TextStampManager::I(), stamps);
    EXPECT_EQ(DM::SaveSystem::I(), saves);
    EXPECT_EQ(Kelmo::KelmoInput::I, toolbox->input());
    EXPECT_EQ(Kelmo::KelmoInput::I->playerInput()->actions().lock(), actions) << "the actions outlive the boot scene";
    EXPECT_EQ(Kelmo::SettingsController::I, toolbox->settings());
    EXPECT_TRUE(toolbox->settings()->state());
    // Covers the whole walk: an error logged during either boot or any scene change fails the
    // test, even when the instances came out right.
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(Startup, ALoggedErrorStopsTheGameWithTheReportOfTheLogNewestFirst) {
    ASSERT_TRUE(Settled(SceneID::MainMenu));
    // Logged before the fault so that the report has an older entry to place below it.
    Engine::Debug::Log("Before the fault.");
    Engine::Debug::LogError("The fault under test.");
    Engine::Debug::LogError("A second fault, ignored by the report.");
    // The report is not expected at once, so up to 30 frames may pass. The display is looked up
    // anew on each try, since it may not exist yet, and an empty report counts as not ready.
    ASSERT_TRUE(Until([] {
        Ref<Kelmo::ErrorDisplayController> display = Object::FindObjectOfType<Kelmo::ErrorDisplayController>();
        return display && !Engine::String::IsNullOrEmpty(display->report);
    }, 30));
    Ref<Kelmo::ErrorDisplayController> display = Object::FindObjectOfType<Kelmo::ErrorDisplayController>();
    const std::string report = display->report.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the report opens with the bare message of the first error.
    EXPECT_EQ(report.rfind("The fault under test.\n", 0), 0u) << report;
    // The "[Error]" tag sets the log entry apart from the opening line, which has the same message
    // without a tag. Comparing positions with the opening line would prove nothing about the order
    // of the log.
    const size_t fault = report.find("[Error] The fault under test.");
    const size_t before = report.find("[Log] Before the fault.");
    ASSERT_NE(fault, std::string::npos) << report;
    ASSERT_NE(before, std::string::npos) << report;
    EXPECT_LT(fault, before) << "newest first";
    EXPECT_EQ(report.find("A second fault"), std::string::npos) << report;
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game stops";
    // The report's buttons take the focus above every menu; the scene's buttons no press.
    Ref<Kelmo::ErrorDisplayView> shown = display->landscapeView;
    // An ASSERT, because the next check reads the view's button group and needs a view that
    // exists.
    ASSERT_TRUE(shown && shown->gameObject()->activeInHierarchy());
    EXPECT_EQ(Kelmo::ToggleButtonGroup::GetPendingFocusGroup(Kelmo::ToggleButtonGroup::DefaultContext),
              shown->buttonGroup);
    EXPECT_FALSE(Hunt::IsInteractable("StartButton")) << "the report covers the screen";
}

// Uses no fixture, since Runner::Run starts and ends the game itself. The save names scene 5, the
// same value that leads to the home base in a good save, so only the armour keeps the run from
// getting there.
TEST(StartupRunner, AnErrorInPlayPrintsTheReportAndEndsTheRunNonZero) {
    // A save the game cannot load: its armour is none the content has.
    const fs::path data = HuntTests::FreshDataFolder("startup-report");
    fs::create_directories(data / "saves");
    std::ofstream(data / "saves" / "run.json")
        << R"({"state": {"scene": 5, "battleState": null}, "avatar": {"renownLevel": 1, "equippedArmor": "NoSuchArmor"},)"
        << R"( "metadata": {"saveId": "run", "lineageId": "l", "overwriteId": "o", "saveCount": 1, "date": 638000000000000000,)"
        << R"( "name": "Run"}})";
    Runner::Options options;
    options.dataFolder = data.string();
    options.frames = 400;
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 1);
    const std::string text = out.str();
    const size_t at = text.find("] error report:\n");
    // Has to stop the test when the heading is missing, because substr throws when it is given
    // npos.
    ASSERT_NE(at, std::string::npos) << text;
    // Cuts off everything before the heading, so the armour's name must be found in the report
    // itself and not in a line printed earlier in the run.
    const std::string report = text.substr(at);
    EXPECT_NE(report.find("---- Recent log, newest first ----"), std::string::npos) << report;
    EXPECT_NE(report.find("NoSuchArmor"), std::string::npos) << report;
    EXPECT_EQ(text.find("the run stopped at an error"), std::string::npos) << text;
    EXPECT_EQ(text.find("scene: HomeBase"), std::string::npos) << "the game stopped in the loading scene";
    fs::remove_all(data);
}

} // namespace
