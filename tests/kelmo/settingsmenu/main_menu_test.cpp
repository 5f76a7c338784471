// The studio main menu: button wiring through virtual handlers, the social
// links, the optional test button and its logged error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "kelmo/menus/MainMenuController.h"
#include "kelmo/menus/MainMenuView.h"
#include "settings_menu_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Counts clicks and does not call the base handler, so a start click on this menu loads no scene.
class CountingMenu : public MainMenuController {
    ENGINE_TYPE(CountingMenu, MainMenuController)
public:
    int starts = 0;
    void OnClickStart() override { ++starts; }
};

// Presses a button from inside a frame, where the engine reports what it throws.
class Presser : public MonoBehaviour {
    ENGINE_TYPE(Presser, MonoBehaviour)
public:
    Ref<ToggleButton> button;

protected:
    void Update() override {
        // The button is taken out of the field before the press. If the handler throws, any line
        // after the call is skipped, so clearing the field later would leave it set and the button
        // would be pressed again on the next frame.
        Ref<ToggleButton> pressed = button;
        button.reset();
        if (pressed) pressed->onClicked.Invoke();
    }
};

} // namespace

ENGINE_DEFINE_TYPE(CountingMenu, "Kelmo.MainMenuTests") {}
ENGINE_DEFINE_TYPE(Presser, "Kelmo.MainMenuTests") {}

namespace {

class MainMenu : public SettingsMenuTesting::MenuTest {
protected:
    // Builds the menu around the plain controller unless a test names a derived one. The object
    // stays inactive until the view and controller are wired, so enabling finds its references in
    // place.
    template <class Controller = MainMenuController>
    Ref<Controller> Build(bool withDebugButton) {
        menuObject = GameObject::New("MainMenu");
        menuObject->SetActive(false);
        view = menuObject->AddComponent<MainMenuView>();
        view->buttonGroup = Child(menuObject, "Buttons")->AddComponent<ToggleButtonGroup>();
        view->startButton = Button("Start");
        view->settingsButton = Button("Settings");
        view->quitButton = Button("Quit");
        view->twitterButton = Button("Twitter");
        view->discordButton = Button("Discord");
        // Otherwise the reference stays empty, and the view has to cope with that whenever it is
        // enabled or disabled.
        if (withDebugButton) view->debugButton = Button("Debug");
        auto controller = menuObject->AddComponent<Controller>();
        controller->view = view;
        controller->startScene = "Game";
        menuObject->SetActive(true);
        Step();
        return controller;
    }
    Ref<ToggleButton> Button(const char* name) { return Child(menuObject, name)->AddComponent<ToggleButton>(); }

    Ref<GameObject> menuObject;
    Ref<MainMenuView> view;
};

TEST_F(MainMenu, TheSocialButtonsOpenTheirLinksAndOtherValuesOpenNothing) {
    auto controller = Build(false);
    // The list of opened links is static and may already hold entries, so results are counted from
    // here.
    const size_t before = Application::openedURLs().size();
    view->twitterButton->onClicked.Invoke();
    view->discordButton->onClicked.Invoke();
    controller->OnClickSocial(static_cast<SocialLink>(0));
    controller->OnClickSocial(static_cast<SocialLink>(3));
    const auto& opened = Application::openedURLs();
    // Two real links and two other values were sent. A total of exactly two more shows that 0 and
    // 3 opened nothing.
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened[before], MainMenuController::TwitterUrl);
    EXPECT_EQ(opened[before + 1], MainMenuController::DiscordUrl);
}

TEST_F(MainMenu, StartLoadsTheStartSceneAndADerivedControllerReplacesIt) {
    // The scene callback is registered in static storage and can outlive this test. Sharing
    // ownership of the counter keeps it valid, where a reference to a local would dangle.
    auto loaded = std::make_shared<int>(0);
    SceneManager::Register({"Game", -1, "", [loaded](Scene) { ++*loaded; }});
    auto counting = Build<CountingMenu>(false);
    view->startButton->onClicked.Invoke();
    // The same three frames are given to both halves, so a count of 0 here means the load was not
    // requested rather than not finished.
    Step(3);
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(*loaded, 0) << "the override replaced the base behaviour";

    // Removes the first menu before Build overwrites the fields that refer to it, so the second
    // click reaches the plain controller alone.
    Object::DestroyImmediate(menuObject);
    Build(false);
    view->startButton->onClicked.Invoke();
    Step(3);
    EXPECT_EQ(*loaded, 1);
}

TEST_F(MainMenu, WithoutATestButtonTheViewEnablesAndDisables) {
    Build(false);
    // Building has already enabled the view once. This adds a disable and a second enable with the
    // test button's reference empty.
    menuObject->SetActive(false);
    menuObject->SetActive(true);
    Step();
    EXPECT_FALSE(view->debugButton);
}

TEST_F(MainMenu, TheTestButtonsErrorReachesTheLogWithItsFillerThirtyTimes) {
    Build(true);
    Testing::LogCapture log;
    auto presser = GameObject::New("Presser")->AddComponent<Presser>();
    presser->button = view->debugButton;
    // The press happens in the presser's Update during this frame, so the engine catches the
    // exception and logs it instead of letting it reach the test.
    Step();
    std::vector<std::string> messages = log.Conditions(LogType::Exception);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& message = messages[0];
    EXPECT_EQ(message.find(MainMenuController::DebugMessageStart) != std::string::npos, true);
    const std::string filler = MainMenuController::DebugMessageFiller;
    int count = 0;
    // Each search resumes just past the previous match, so overlapping matches are not counted and
    // the total is the number of whole repeats.
    for (size_t at = message.find(filler); at != std::string::npos; at = message.find(filler, at + filler.size())) ++count;
    EXPECT_EQ(count, 30);
}

} // namespace
