// Platform state: the primary input device, screen polling, display modes,
// and the controller that feeds them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/Touchscreen.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/platform/PlatformState.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::DisplayMode;
using Kelmo::PlatformController;
using Kelmo::PlatformState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Harness = InputTestHarness;

// PlatformState, Screen, Cursor and Application hold static state, so the fixture resets it around
// each test. Its watchers log every change notification along with the cursor and sleep setting at
// that moment. This lets a test tell what the controller applied at the switch itself from what
// its per-frame update applied later.
class Platform : public Testing::EngineTest {
protected:
    void SetUp() override {
        Application::Reset();
        Screen::Reset();
        Cursor::Reset();
        EngineTest::SetUp();
        // This must come before the watchers are added, because it clears every callback. Adding
        // them here also puts them ahead of the handlers of controllers that tests create later.
        ResetState();
        // Records every notification, with what the screen and cursor said at that moment.
        Watch(PlatformState::onChangeMouse, "mouse");
        Watch(PlatformState::onChangePen, "pen");
        Watch(PlatformState::onChangeTouch, "touch");
        Watch(PlatformState::onChangeGamepad, "gamepad");
        Watch(PlatformState::onChangeInput, "input");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The watchers capture the fixture, so they have to leave the static callbacks before the
        // fixture is destroyed.
        ResetState();
        Screen::Reset();
        Cursor::Reset();
    }

    static void ResetState() {
        PlatformState::isUsingMouse(false);
        PlatformState::isUsingPen(false);
        PlatformState::isUsingTouch(false);
        PlatformState::isUsingGamepad(false);
        PlatformState::isDesktop(false);
        PlatformState::isTablet(false);
        PlatformState::supportsQuit(false);
        // A stored size of 0 x 0 differs from the real screen, which is why the first poll in a
        // test announces a display change.
        PlatformState::lastScreenWidth = 0;
        PlatformState::lastScreenHeight = 0;
        // onChangeDisplay is on the list although the fixture does not watch it, because a test
        // binds a handler to it that refers to a local vector.
        for (auto* a : {&PlatformState::onChangeDisplay, &PlatformState::onChangeInput, &PlatformState::onChangeTouch,
                        &PlatformState::onChangeGamepad, &PlatformState::onChangeMouse, &PlatformState::onChangePen})
            a->Clear();
    }

    // The name is captured as a bare pointer, so it must outlive the subscription; the callers
    // pass string literals.
    void Watch(Action<>& callback, const char* name) {
        callback += Delegate<void()>::Bind(&callback, [this, name] {
            events.push_back(name);
            cursorAtRaise.push_back(Cursor::visible());
            sleepAtRaise.push_back(Screen::sleepTimeout());
        });
    }
    // Returns the names logged since the last call. The explicit clear is needed because a
    // moved-from vector has no guaranteed content. The cursor and sleep records are not cleared,
    // so their indices count from the start of the test.
    std::vector<std::string> TakeEvents() {
        auto out = std::move(events);
        events.clear();
        return out;
    }

    // The object is active from the start, so the controller starts with its default settings. A
    // test that needs a setting in place before start-up builds the object itself.
    static Ref<PlatformController> MakeController(const char* name = "platform") {
        return GameObject::New(name)->AddComponent<PlatformController>();
    }
    // Appends the name of every flag that is set, so two primary kinds at once would give a string
    // such as "mousepen" and fail the comparison.
    static std::string Primary() {
        std::string s;
        if (PlatformState::isUsingMouse()) s += "mouse";
        if (PlatformState::isUsingPen()) s += "pen";
        if (PlatformState::isUsingTouch()) s += "touch";
        if (PlatformState::isUsingGamepad()) s += "gamepad";
        return s.empty() ? "none" : s;
    }

    std::vector<std::string> events;
    // Both records grow by one entry per notification. A switch raises the kind's own event and
    // then "input", so index 1 is the "input" of the first switch and index 3 that of the second.
    std::vector<bool> cursorAtRaise;
    std::vector<int32_t> sleepAtRaise;
};

TEST_F(Platform, TheControllerSetsUpTheStateAndBeforeAnyInputHidesTheCursor) {
    auto go = GameObject::New("platform");
    // Held inactive so that the frame rate below is set before the controller starts and applies
    // it.
    go->SetActive(false);
    auto controller = go->AddComponent<PlatformController>();
    controller->targetFrameRate = 30;
    go->SetActive(true);
    EXPECT_EQ(PlatformController::I, controller);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_TRUE(PlatformState::isDesktop());
    EXPECT_FALSE(PlatformState::isTablet());
    EXPECT_TRUE(PlatformState::supportsQuit());
    EXPECT_TRUE(PlatformState::canChangeResolution());
    EXPECT_EQ(go->scene().name(), "DontDestroyOnLoad");

    // The mouse is connected but sends nothing, so it must not become primary.
    Harness::AddDevice<Mouse>();
    Step();
    EXPECT_EQ(Primary(), "none");
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_THAT(events, IsEmpty()) << "an idle mouse is not used";
}

TEST_F(Platform, TheFirstMouseMovementMakesTheMousePrimaryAndShowsTheCursorAtOnce) {
    MakeController();
    auto mouse = Harness::AddDevice<Mouse>();
    Step();
    Harness::Move(*mouse, Vector2(10.0f, 20.0f));
    Step();
    EXPECT_EQ(Primary(), "mouse");
    // The kind's own event comes first and the general one second; the index used below relies on
    // this order.
    EXPECT_THAT(TakeEvents(), ElementsAre("mouse", "input"));
    EXPECT_TRUE(cursorAtRaise.at(1)) << "the controller applied the cursor before onChangeInput";
    // More movement and a click come from the kind that is already primary, so they must raise
    // nothing.
    Harness::Move(*mouse, Vector2(30.0f, 20.0f));
    Harness::PressAndRelease(mouse->leftButton());
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "a switch to the kind already primary is skipped";
    EXPECT_TRUE(Cursor::visible());
}

TEST_F(Platform, AKeyWhileAGamepadIsPrimarySwitchesToTheMouse) {
    MakeController();
    auto keyboard = Harness::AddDevice<Keyboard>();
    auto mouse = Harness::AddDevice<Mouse>();
    auto gamepad = Harness::AddDevice<Gamepad>();
    // The gamepad has to be primary first, because a key press only shows a switch when the mouse
    // is not primary already.
    Harness::Press(gamepad->buttonSouth());
    Step();
    EXPECT_EQ(Primary(), "gamepad");
    EXPECT_THAT(TakeEvents(), ElementsAre("gamepad", "input"));
    EXPECT_EQ(sleepAtRaise.at(1), SleepTimeout::NeverSleep) << "the controller kept the screen awake at once";
    EXPECT_FALSE(Cursor::visible());

    // The key makes the mouse primary although the mouse itself never moved, since the keyboard
    // stands for a connected mouse.
    Harness::Press(keyboard->spaceKey());
    Step();
    EXPECT_EQ(Primary(), "mouse");
    EXPECT_THAT(TakeEvents(), ElementsAre("mouse", "input"));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_TRUE(Cursor::visible());

    // Space is still held, so a different key supplies the new press.
    Harness::Press(keyboard->enterKey());
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Platform, AKeyboardStandsForTheMouseOrElseThePenAndIsNeverPrimaryItself) {
    MakeController();
    auto keyboard = Harness::AddDevice<Keyboard>();
    // With neither a mouse nor a pen connected, the key has no device to stand for and nothing
    // becomes primary.
    Harness::Press(keyboard->spaceKey());
    Step();
    EXPECT_EQ(Primary(), "none");
    auto pen = Harness::AddDevice<Pen>();
    // A release is keyboard input too, and now that a pen is connected it is enough to make the
    // pen primary.
    Harness::Release(keyboard->spaceKey());
    Step();
    EXPECT_EQ(Primary(), "pen");
    EXPECT_THAT(TakeEvents(), ElementsAre("pen", "input"));
    // The mouse would be preferred if the choice were made afresh, but a pen that is already
    // primary is kept.
    Harness::AddDevice<Mouse>();
    Harness::Press(keyboard->spaceKey());
    Step();
    EXPECT_EQ(Primary(), "pen") << "the pen already stands for keyboard play";
}

TEST_F(Platform, TouchAndPenBecomePrimaryWhenUsed) {
    MakeController();
    auto screen = Harness::AddDevice<Touchscreen>();
    auto pen = Harness::AddDevice<Pen>();
    Harness::BeginTouch(*screen, 1, Vector2(5.0f, 5.0f));
    Step();
    EXPECT_EQ(Primary(), "touch");
    Harness::Move(*pen, Vector2(1.0f, 1.0f));
    Step();
    EXPECT_EQ(Primary(), "pen");
    // Nothing was taken in between, so this is the whole sequence: two switches with two events
    // each.
    EXPECT_THAT(TakeEvents(), ElementsAre("touch", "input", "pen", "input"));
}

TEST_F(Platform, AStickUnderThePressPointKeepsTheMousePrimary) {
    MakeController();
    auto mouse = Harness::AddDevice<Mouse>();
    auto gamepad = Harness::AddDevice<Gamepad>();
    Harness::Move(*mouse, Vector2(1.0f, 1.0f));
    Step();
    // The stick's length is exactly 0.5, but neither axis reaches 0.5, so no direction counts as
    // pressed.
    Harness::Set(gamepad->leftStick(), Vector2(0.3f, 0.4f));
    Step();
    EXPECT_EQ(Primary(), "mouse");
    Harness::Set(gamepad->leftStick(), Vector2(0.0f, 0.0f));  // a report with nothing pressed
    Step();
    EXPECT_EQ(Primary(), "mouse");
    // The length is again 0.5, but now it lies on a single axis. The press point therefore applies
    // per direction, and 0.5 itself counts.
    Harness::Set(gamepad->leftStick(), Vector2(0.0f, 0.5f));
    Step();
    EXPECT_EQ(Primary(), "gamepad");
}

TEST_F(Platform, EveryListedGamepadControlCountsAsAPress) {
    // One row per control: a label for failure messages and a function that presses just that
    // control.
    struct Case {
        const char* name;
        std::function<void(Gamepad&)> press;
    };
    // Takes a pointer to the accessor rather than a control, so the table can be built before any
    // gamepad exists. The returned function looks the control up on the gamepad it is given.
    auto stick = [](StickControl& (Gamepad::*s)(), Vector2 v) {
        return [s, v](Gamepad& g) { Harness::Set((g.*s)(), v); };
    };
    auto button = [](ButtonControl& (Gamepad::*b)()) { return [b](Gamepad& g) { Harness::Press((g.*b)()); }; };
    // The d-pad buttons sit one level deeper, so the member pointer is applied to the result of
    // dpad().
    auto dpad = [](ButtonControl& (DpadControl::*b)()) { return [b](Gamepad& g) { Harness::Press((g.dpad().*b)()); }; };
    const Case cases[] = {
        {"left stick up", stick(&Gamepad::leftStick, {0.0f, 0.6f})},
        {"left stick down", stick(&Gamepad::leftStick, {0.0f, -0.6f})},
        {"left stick right", stick(&Gamepad::leftStick, {0.6f, 0.0f})},
        {"left stick left", stick(&Gamepad::leftStick, {-0.6f, 0.0f})},
        {"right stick up", stick(&Gamepad::rightStick, {0.0f, 0.6f})},
        {"right stick down", stick(&Gamepad::rightStick, {0.0f, -0.6f})},
        {"right stick right", stick(&Gamepad::rightStick, {0.6f, 0.0f})},
        {"right stick left", stick(&Gamepad::rightStick, {-0.6f, 0.0f})},
        {"north", button(&Gamepad::buttonNorth)},
        {"south", button(&Gamepad::buttonSouth)},
        {"east", button(&Gamepad::buttonEast)},
        {"west", button(&Gamepad::buttonWest)},
        {"start", button(&Gamepad::startButton)},
        {"select", button(&Gamepad::selectButton)},
        {"left shoulder", button(&Gamepad::leftShoulder)},
        {"right shoulder", button(&Gamepad::rightShoulder)},
        {"left trigger", button(&Gamepad::leftTrigger)},
        {"right trigger", button(&Gamepad::rightTrigger)},
        {"left stick press", button(&Gamepad::leftStickButton)},
        {"right stick press", button(&Gamepad::rightStickButton)},
        {"d-pad up", dpad(&DpadControl::up)},
        {"d-pad down", dpad(&DpadControl::down)},
        {"d-pad right", dpad(&DpadControl::right)},
        {"d-pad left", dpad(&DpadControl::left)},
    };
    MakeController();
    auto mouse = Harness::AddDevice<Mouse>();
    auto gamepad = Harness::AddDevice<Gamepad>();
    float x = 0.0f;
    for (const Case& c : cases) {
        // The growing x makes each move a real change of position, which takes primary back from
        // the gamepad left by the previous round.
        Harness::Move(*mouse, Vector2(x += 1.0f, 0.0f));
        Step();
        // Stops the test if the mouse is not primary, because a gamepad still primary from the
        // round before would make the next check pass without a press.
        ASSERT_EQ(Primary(), "mouse");
        c.press(*gamepad);
        Step();
        EXPECT_EQ(Primary(), "gamepad") << c.name;
        // Without the reset the control would stay pressed into the next round, and that round
        // would no longer test its own control alone.
        InputSystem::ResetDevice(gamepad);  // back to rest without an event
    }
}

TEST_F(Platform, AChangeWithoutAnEventIsIgnored) {
    MakeController();
    auto gamepad = Harness::AddDevice<Gamepad>();
    auto mouse = Harness::AddDevice<Mouse>();
    // Making the gamepad primary first means a reset of the mouse that wrongly counted as use
    // would be visible.
    Harness::Press(gamepad->buttonSouth());
    Step();
    TakeEvents();
    // Resetting changes the device's state without an input event, so it is not taken as the
    // player using the mouse.
    InputSystem::ResetDevice(mouse);
    EXPECT_EQ(Primary(), "gamepad");
    // Calls the handler directly with no device and an empty event, which it has to ignore without
    // raising anything.
    PlatformState::OnInputStateChange(nullptr, InputEventPtr());
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Platform, TheFlagsApplyAtOnceOnlyWhenSetButEveryFrameRegardless) {
    auto controller = MakeController();
    // These flags control what happens at the moment of the switch. The per-frame update applies
    // the cursor and sleep settings whether or not they are set.
    controller->controllersHideMouse = false;
    controller->controllersPreventSleep = false;
    auto mouse = Harness::AddDevice<Mouse>();
    auto gamepad = Harness::AddDevice<Gamepad>();
    Step();
    Harness::Press(gamepad->buttonSouth());
    Step();
    EXPECT_EQ(sleepAtRaise.at(1), SleepTimeout::SystemSetting) << "not applied at the switch";
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep) << "applied by the frame's update";
    Harness::Move(*mouse, Vector2(3.0f, 3.0f));
    Step();
    // The events so far are gamepad, input, mouse, input, so index 3 is the "input" of the switch
    // back to the mouse. The cursor is still hidden there and appears with the frame's update.
    EXPECT_FALSE(cursorAtRaise.at(3));
    EXPECT_TRUE(Cursor::visible());
}

TEST_F(Platform, AResizeIsAnnouncedOnceInTheNextFrameBeforeTheNewSizeIsStored) {
    MakeController();
    std::vector<std::pair<int32_t, int32_t>> seen;
    PlatformState::onChangeDisplay += Delegate<void()>::Bind(&seen, [&seen] {
        // Reads the stored size during the notification, which shows whether the new size is
        // stored before or after the callback.
        seen.emplace_back(PlatformState::lastScreenWidth, PlatformState::lastScreenHeight);
    });
    Step();
    EXPECT_THAT(seen, ElementsAre(std::make_pair(0, 0))) << "the first poll always announces";
    Step();
    Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
    // Setting the resolution announces nothing by itself; the next frame's poll finds the change.
    EXPECT_EQ(seen.size(), 1u);
    Step();
    // The second entry is 1920 x 1080, the size before the change. A listener can therefore still
    // compare the stored size with the current one.
    EXPECT_THAT(seen, ElementsAre(std::make_pair(0, 0), std::make_pair(1920, 1080)));
    EXPECT_EQ(PlatformState::lastScreenWidth, 1280);
    EXPECT_EQ(PlatformState::lastScreenHeight, 720);
    // Two more frames with an unchanged size must not announce again.
    Step(2);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(PlatformState::displayMode(), DisplayMode::Windowed);
    Screen::SetResolution(700, 900, FullScreenMode::Windowed);
    // No frame has run since the size changed to 700 x 900, so the orientation comes from the
    // current screen and not from the stored size.
    EXPECT_TRUE(PlatformState::isPortrait());
    EXPECT_FALSE(PlatformState::isLandscape());
}

TEST_F(Platform, DisplayModesMapBothWays) {
    struct Case {
        FullScreenMode screen;
        DisplayMode display;
    };
    // Two tables are needed because the mapping is not one to one. MaximizedWindow becomes
    // Fullscreen, but Fullscreen maps back to ExclusiveFullScreen.
    const Case toDisplay[] = {{FullScreenMode::ExclusiveFullScreen, DisplayMode::Fullscreen},
                              {FullScreenMode::FullScreenWindow, DisplayMode::Borderless},
                              {FullScreenMode::MaximizedWindow, DisplayMode::Fullscreen},
                              {FullScreenMode::Windowed, DisplayMode::Windowed}};
    const Case toScreen[] = {{FullScreenMode::Windowed, DisplayMode::Windowed},
                             {FullScreenMode::FullScreenWindow, DisplayMode::Borderless},
                             {FullScreenMode::ExclusiveFullScreen, DisplayMode::Fullscreen}};
    Testing::LogCapture log;
    for (const Case& c : toDisplay) EXPECT_EQ(PlatformState::GetDisplayMode(c.screen), c.display);
    for (const Case& c : toScreen) EXPECT_EQ(PlatformState::GetFullScreenMode(c.display), c.screen);
    // Checked before the invalid values are tried, so it proves that the valid ones log nothing.
    EXPECT_TRUE(log.empty());

    // An unknown screen mode yields None and a warning, while the other direction logs an error
    // and falls back to exclusive full screen.
    EXPECT_EQ(PlatformState::GetDisplayMode(static_cast<FullScreenMode>(7)), DisplayMode::None);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // None is a valid enumerator but has no screen mode, so it takes the same error path as the
    // out-of-range 9 below.
    EXPECT_EQ(PlatformState::GetFullScreenMode(DisplayMode::None), FullScreenMode::ExclusiveFullScreen);
    EXPECT_EQ(PlatformState::GetFullScreenMode(static_cast<DisplayMode>(9)), FullScreenMode::ExclusiveFullScreen);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(Platform, ADuplicateControllerDestroysItsOwnObjectAndLeavesTheListeners) {
    auto first = MakeController("first");
    auto second = MakeController("second");
    // Keeps its own reference to the object, which tests false once the object is destroyed. The
    // duplicate's destruction takes effect only in the next step.
    Ref<GameObject> secondObject(second->gameObject());
    EXPECT_EQ(PlatformController::I, first);
    EXPECT_EQ(InputState::onChange.Count(), 2) << "the duplicate subscribed the same handler in OnEnable";
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(PlatformController::I, first);
    // The two handlers compare equal, so removing the duplicate's takes out one of them and leaves
    // one working subscription.
    EXPECT_EQ(InputState::onChange.Count(), 1) << "its removal took out one equal handler";
    EXPECT_EQ(PlatformState::onChangeMouse.Count(), 2) << "the test's watcher and the live controller's";
    EXPECT_EQ(PlatformState::onChangeGamepad.Count(), 2);

    // Counts alone do not show that the remaining handlers work, so a real switch checks that the
    // first controller still applies the cursor.
    auto mouse = Harness::AddDevice<Mouse>();
    Harness::Move(*mouse, Vector2(2.0f, 2.0f));
    Step();
    EXPECT_EQ(Primary(), "mouse");
    EXPECT_TRUE(cursorAtRaise.at(1));

    // Immediate destruction unsubscribes without a frame, so the counts can be checked right away;
    // only the test's watcher remains on onChangeMouse.
    Object::DestroyImmediate(Ref<Object>(first->gameObject()));
    EXPECT_EQ(InputState::onChange.Count(), 0);
    EXPECT_EQ(PlatformState::onChangeMouse.Count(), 1);
}

TEST_F(Platform, DevicePresenceAndQuit) {
    auto controller = MakeController();
    EXPECT_FALSE(PlatformState::hasMouse());
    EXPECT_FALSE(PlatformState::hasKeyboard());
    // Presence follows the connected devices as soon as they are added. It needs neither a step
    // nor any input, unlike being primary.
    Harness::AddDevice<Mouse>();
    Harness::AddDevice<Keyboard>();
    Harness::AddDevice<Gamepad>();
    EXPECT_TRUE(PlatformState::hasMouse());
    EXPECT_TRUE(PlatformState::hasKeyboard());
    EXPECT_TRUE(PlatformState::hasGamepad());
    EXPECT_FALSE(PlatformState::hasPen());
    EXPECT_FALSE(PlatformState::hasTouch());
    // Quitting is recorded as a request, so the test goes on running and can read it back.
    controller->Quit();
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace
