// The pause from the home base: the pause button or the pause input asks for
// it, every menu is hidden first, and only a resume brings the rooms menu
// back; any other end leaves every menu hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/PauseMenuController.h"
#include "kelmo/menus/PauseMenuView.h"
#include "kelmo/services/KelmoToolbox.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Kelmo::UnpauseType;

// A single Button action bound to the P key. The map's name must match the default map that SetUp
// gives to PlayerInput, and the input test presses the same key.
constexpr const char* kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Pause", "type": "Button", "bindings": [ { "path": "<Keyboard>/p" } ] } ] }
  ]
})";

// Puts together the whole path of a pause: a keyboard with its actions, a toolbox holding the
// pause menu, and a home base that is already showing its rooms menu.
class PauseTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        // The flag is static, so a value left by another test would make the first pause be
        // refused.
        Kelmo::PauseMenuController::isActive = false;
        keyboard = Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
        actions = Engine::InputActionAsset::FromJson(kActions);
        auto input = Engine::GameObject::New("Input");
        auto player = input->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<Engine::InputActionAsset>(actions));
        input->AddComponent<Kelmo::KelmoInput>()->logDebug = false;

        auto toolbox = Engine::GameObject::New("Toolbox")->AddComponent<Kelmo::KelmoToolbox>();
        auto menu = Engine::GameObject::New("PauseMenu");
        // The object stays inactive until the view, its buttons and the controller's reference are
        // in place, so the controller wakes with everything set.
        menu->SetActive(false);
        view = ViewObject("View", menu)->AddComponent<Kelmo::PauseMenuView>();
        view->resumeButton = Child("Resume", view->gameObject())->AddComponent<Kelmo::ToggleButton>();
        view->settingsButton = Child("Settings", view->gameObject())->AddComponent<Kelmo::ToggleButton>();
        view->mainMenuButton = Child("MainMenu", view->gameObject())->AddComponent<Kelmo::ToggleButton>();
        view->quitButton = Child("Quit", view->gameObject())->AddComponent<Kelmo::ToggleButton>();
        pause = menu->AddComponent<Kelmo::PauseMenuController>();
        pause->view = view;
        // With no lerp time the time scale returns at once on a resume, so the tests need no extra
        // frames for it.
        pause->resumeTimeScaleLerpTime = 0.0f;
        menu->SetActive(true);
        // The home base is never handed the pause menu directly. The toolbox is where this set-up
        // makes it available, before the home base is built.
        toolbox->pauseMenu = pause;

        home = MakeHomeBase();
        Step();
        home.controller->Show();
        Step(3);
    }
    // A test may end with the pause still running, as the input test does. The active flag and the
    // time scale are global, so both are restored here for whatever runs next.
    void TearDown() override {
        HomeBaseTest::TearDown();
        Kelmo::PauseMenuController::isActive = false;
        Engine::Time::timeScale(1.0f);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const Ref<MenuView>& menu : home.controller->menus)
            if (menu && menu->gameObject()->activeSelf()) shown.push_back(menu->name().str());
        return shown;
    }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> actions;
    Ref<Kelmo::PauseMenuView> view;
    Ref<Kelmo::PauseMenuController> pause;
    HomeBase home;
};

TEST_F(PauseTest, ThePauseButtonHidesEveryMenuAndAResumeBringsTheRoomsMenuBack) {
    home.roomsMenu.view->pauseButton->onClicked.Invoke();
    // Checked before any step, so the hiding has to happen within the click itself and not in a
    // later frame.
    EXPECT_TRUE(Shown().empty()) << "every menu is hidden before the pause";
    Step(3);
    ASSERT_TRUE(Kelmo::PauseMenuController::isActive);
    pause->Resume();
    // The limit of 50 steps makes a pause that never ends fail in the checks below instead of
    // hanging the run.
    StepUntil([] { return !Kelmo::PauseMenuController::isActive; }, 50);
    // One more step lets the home base's own flow notice that the pause is over and show the rooms
    // menu.
    Step();
    EXPECT_EQ(Shown(), std::vector<std::string>{"RoomsMenu"});
}

TEST_F(PauseTest, ThePauseInputAsksForThePauseMenu) {
    Engine::InputTestHarness::Press(*keyboard->FindKey("p"));
    // The frame between press and release is needed for the input to be seen as down. Releasing at
    // once could leave nothing for the update to read.
    Step();
    Engine::InputTestHarness::Release(*keyboard->FindKey("p"));
    Step(3);
    EXPECT_TRUE(Kelmo::PauseMenuController::isActive);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PauseTest, APauseEndedOtherThanByResumingLeavesEveryMenuHidden) {
    struct Case {
        const char* what;
        bool refused;
    } cases[] = {{"left for the main menu", false}, {"refused: a pause already runs", true}};
    // Covers the two ends that are not a resume: a pause that opened and was left, and one that
    // never opened because the active flag was already set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the crafting menu, so the check afterwards shows that neither this menu nor
        // the rooms menu comes back.
        home.controller->NavigateToCraftingMenu();
        ASSERT_EQ(Shown(), std::vector<std::string>{"Crafting"});
        if (c.refused) Kelmo::PauseMenuController::isActive = true;
        // The flow is called directly and its task kept, so the test can wait for the flow's own
        // end and see that it finished without an error.
        Engine::Task<> flow = home.controller->PauseMenuFlow();
        if (!c.refused) {
            Step(3);
            ASSERT_TRUE(view->isOpen());
            // The reason is set by hand in place of a click on the main menu button, which makes
            // the flow see an end other than a resume.
            pause->unpauseType = UnpauseType::Leave;
        }
        StepUntil([&] { return flow.IsCompleted(); }, 50);
        ASSERT_TRUE(flow.IsCompletedSuccessfully());
        EXPECT_TRUE(Shown().empty());
        // In the refused case the test raised the flag itself and no running pause will lower it,
        // so it is cleared here before the next case or the tear-down.
        Kelmo::PauseMenuController::isActive = false;
        Step(2);
    }
}

} // namespace
} // namespace HomeBaseTesting
