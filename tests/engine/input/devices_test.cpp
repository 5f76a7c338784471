// InputDevices and controls: press thresholds, per-frame press edges, stick and
// d-pad directions, control paths, adding and removing devices, `current`,
// state-change notifications and the harness's refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/PlayerLoop.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputState.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/Touchscreen.h"
#include "input_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives virtual devices through the harness and checks what controls, device lists and
// notifications report afterwards. The tests share one rhythm: harness calls queue input, Step
// runs a loop frame whose input update applies it, and only then are the controls read. Press
// edges and mouse movement last for a single update, so a Step without new input is itself a
// check. Device removal, device resets and harness refusals take effect at the call instead,
// without waiting for a Step.
class InputDevices : public Testing::InputTest {};

TEST_F(InputDevices, ButtonsCountAsPressedFromThePressPoint) {
    auto pad = Harness::AddDevice<Gamepad>();
    struct Case {
        float value;
        bool pressed;
    };
    // 0.49 against 0.5 pins the threshold as inclusive. Keep 2.0 as the last case: the clamp check
    // after the loop reads the value it leaves on the trigger.
    for (Case c : {Case{0.0f, false}, Case{0.49f, false}, Case{0.5f, true}, Case{1.0f, true}, Case{2.0f, true}}) {
        Harness::Set(pad->rightTrigger(), c.value);
        Step();
        EXPECT_EQ(pad->rightTrigger().isPressed(), c.pressed) << c.value;
    }
    EXPECT_EQ(pad->rightTrigger().ReadValue(), 1.0f) << "buttons clamp to [0, 1]";
    // With the 0.5 threshold shown above, 0.8 would count as pressed, so only the control's own
    // 0.9 explains the result.
    pad->rightTrigger().pressPoint = 0.9f;
    Harness::Set(pad->rightTrigger(), 0.8f);
    Step();
    EXPECT_FALSE(pad->rightTrigger().isPressed()) << "a control's own press point wins";
}

TEST_F(InputDevices, StickDirectionsAndDpadAxesAreReadOffEachOther) {
    auto pad = Harness::AddDevice<Gamepad>();
    // Each axis splits into two one-sided values: x = -0.7 reads as 0.7 on left and as 0, not
    // -0.7, on right.
    Harness::Set(pad->leftStick(), Vector2(-0.7f, 0.3f));
    // Both presses are applied in the same update and combine into one vector, (-1, 1), which is
    // not scaled to unit length.
    Harness::Press(pad->dpad().up());
    Harness::Press(pad->dpad().left());
    Step();
    StickControl& s = pad->leftStick();
    EXPECT_FLOAT_EQ(s.left().ReadValue(), 0.7f);
    EXPECT_EQ(s.right().ReadValue(), 0.0f);
    EXPECT_FLOAT_EQ(s.up().ReadValue(), 0.3f);
    EXPECT_TRUE(s.left().isPressed());
    EXPECT_FALSE(s.up().isPressed()) << "0.3 is below the press point";
    EXPECT_EQ(pad->dpad().ReadValue(), Vector2(-1.0f, 1.0f));

    // Writing a direction or a d-pad vector writes through to what it is read off.
    Harness::Set(s.down(), 1.0f);
    // Up and left are still held from the previous step, so writing (1, 0) has to release both as
    // well as press right.
    Harness::Set(pad->dpad(), Vector2(1.0f, 0.0f));
    // Each axis clamps separately: (3, -3) becomes (1, -1), not a vector of length 1.
    Harness::Set(pad->rightStick(), Vector2(3.0f, -3.0f));
    Step();
    // Down written as 1 becomes y = -1 and replaces the earlier 0.3, because up and down share
    // this one axis.
    EXPECT_FLOAT_EQ(s.y().ReadValue(), -1.0f);
    EXPECT_TRUE(pad->dpad().right().isPressed());
    EXPECT_FALSE(pad->dpad().left().isPressed());
    EXPECT_FALSE(pad->dpad().up().isPressed());
    EXPECT_EQ(pad->rightStick().ReadValue(), Vector2(1.0f, -1.0f)) << "stick axes clamp to [-1, 1]";
}

TEST_F(InputDevices, EveryGamepadControlTheGameChecksIsAButton) {
    auto pad = Harness::AddDevice<Gamepad>();
    const char* paths[] = {
        "leftStick/up", "leftStick/down", "leftStick/left", "leftStick/right",
        "rightStick/up", "rightStick/down", "rightStick/left", "rightStick/right",
        "buttonNorth", "buttonSouth", "buttonEast", "buttonWest", "start", "select",
        "leftShoulder", "rightShoulder", "leftTrigger", "rightTrigger", "leftStickPress", "rightStickPress",
        "dpad/up", "dpad/down", "dpad/left", "dpad/right",
    };
    for (const char* path : paths) {
        // The cast gives null both for a path that finds nothing and for a control that is not a
        // button; the fatal ASSERT keeps that null from being dereferenced below.
        auto* button = dynamic_cast<ButtonControl*>(pad->TryGetChildControl(path));
        ASSERT_NE(button, nullptr) << path;
        Harness::Press(*button);
        Step();
        EXPECT_TRUE(button->isPressed()) << path;
        EXPECT_TRUE(button->wasPressedThisFrame()) << path;
        // Each control is back at rest before the next path is tried, so a later press edge cannot
        // come from an earlier iteration.
        Harness::Release(*button);
        Step();
        EXPECT_FALSE(button->isPressed()) << path;
        EXPECT_TRUE(button->wasReleasedThisFrame()) << path;
    }
    // Comparing addresses shows that the path lookup returns the very control the accessor
    // exposes, not an equal copy.
    EXPECT_EQ(&pad->startButton(), pad->TryGetChildControl("START")) << "names compare ignoring case";
}

TEST_F(InputDevices, PressEdgesBelongToOneFrame) {
    auto pad = Harness::AddDevice<Gamepad>();
    ButtonControl& b = pad->leftShoulder();
    Harness::Press(b);
    Step();
    EXPECT_TRUE(b.wasPressedThisFrame());
    // Nothing is queued for this frame: the button is still held, but its edge is gone.
    Step();
    EXPECT_FALSE(b.wasPressedThisFrame());
    EXPECT_TRUE(b.isPressed());

    // A push past the press point is a press of the stick's direction.
    Harness::Set(pad->leftStick(), Vector2(0.0f, 0.4f));
    Step();
    // Going from 0 to 0.4 stays below the press point and gives no edge; the next report, 0.6,
    // crosses it and does.
    EXPECT_FALSE(pad->leftStick().up().wasPressedThisFrame());
    Harness::Set(pad->leftStick(), Vector2(0.0f, 0.6f));
    Step();
    EXPECT_TRUE(pad->leftStick().up().wasPressedThisFrame());

    // Pressed and released before one update: both edges in that frame.
    Harness::PressAndRelease(pad->rightShoulder());
    Step();
    EXPECT_TRUE(pad->rightShoulder().wasPressedThisFrame());
    EXPECT_TRUE(pad->rightShoulder().wasReleasedThisFrame());
    // The state after the update is the last one reported, so code that polls only isPressed would
    // miss this press; the edges keep it visible.
    EXPECT_FALSE(pad->rightShoulder().isPressed());
}

TEST_F(InputDevices, ControlPaths) {
    auto pad = Harness::AddDevice<Gamepad>();
    auto pad1 = Harness::AddDevice<Gamepad>();
    auto mouse = Harness::AddDevice<Mouse>();
    auto pen = Harness::AddDevice<Pen>();
    auto screen = Harness::AddDevice<Touchscreen>();
    auto keyboard = Harness::AddDevice<Keyboard>();
    // A second device of the same layout gets a numbered name, which is what lets "/Gamepad1/..."
    // below address it alone.
    EXPECT_EQ(pad1->name(), "Gamepad1");
    EXPECT_EQ(pad->leftStick().up().path(), "/Gamepad/leftStick/up");
    EXPECT_EQ(pad->leftStick().up().ToString(), "Gamepad:/Gamepad/leftStick/up");

    struct Case {
        const char* path;
        std::vector<InputControl*> expected;
    };
    // Angle brackets match by layout, derived layouts included, so <Pointer> finds mouse, pen and
    // touchscreen, while a leading slash names one device. Letter case is ignored in both layout
    // and control names. A well-formed path that matches nothing yields an empty list, not an
    // error.
    const Case cases[] = {
        {"<Gamepad>/leftStick/up", {&pad->leftStick().up(), &pad1->leftStick().up()}},
        {"/Gamepad1/buttonSouth", {&pad1->buttonSouth()}},
        {"<gamepad>/BUTTONSOUTH", {&pad->buttonSouth(), &pad1->buttonSouth()}},
        {"<Pointer>/position", {&mouse->position(), &pen->position(), &screen->position()}},
        {"<Mouse>/*Button", {&mouse->leftButton(), &mouse->rightButton(), &mouse->middleButton(),
                             &mouse->forwardButton(), &mouse->backButton()}},
        {"<Keyboard>", {keyboard.get()}},
        {"<Keyboard>/nosuchkey", {}},
        {"<Joystick>/trigger", {}},
    };
    // Vectors of pointers are compared, so order counts as well as identity: results come device
    // by device in the order they were added.
    for (const Case& c : cases) EXPECT_EQ(InputControlPath::TryFindControls(c.path), c.expected) << c.path;
    // One press per touch slot. The screen's own press is not counted, since the pattern asks for
    // a touch* level in between.
    EXPECT_EQ(InputControlPath::TryFindControls("<Touchscreen>/touch*/press").size(), 10u);
    // The star stands for a single path level: the ten touch presses lie one level deeper and stay
    // out of the count.
    EXPECT_EQ(InputControlPath::TryFindControls("*/press").size(), 3u) << "mouse, pen and touchscreen";

    // Malformed paths throw, unlike the well-formed ones above that merely find nothing. Empty
    // segments count as malformed, whether in the middle or after a trailing slash.
    for (const char* bad : {"", "/", "<Gamepad", "<>/x", "<Gamepad>buttonSouth", "<Gamepad>/a//b", "<Gamepad>/"}) {
        EXPECT_THROW(InputControlPath::Validate(bad), ArgumentException) << '"' << bad << '"';
    }
}

TEST_F(InputDevices, AddingRemovingAndCurrent) {
    std::vector<std::string> changes;
    // Whatever is not Added is logged as removed, so the exact list checked at the end also shows
    // that no further notifications were raised.
    InputSystem::onDeviceChange += Delegate<void(std::shared_ptr<InputDevice>, InputDeviceChange)>::Bind(
        &changes, [&](std::shared_ptr<InputDevice> d, InputDeviceChange c) {
            changes.push_back(d->name().str() + (c == InputDeviceChange::Added ? " added" : " removed"));
        });

    EXPECT_EQ(Gamepad::current(), nullptr);
    auto first = Harness::AddDevice<Gamepad>();
    auto second = Harness::AddDevice<Gamepad>("Pad B");
    EXPECT_TRUE(first->added());
    EXPECT_GT(second->deviceId(), first->deviceId());
    // The custom name "Pad B" replaces only the name; the type name still comes from the layout.
    EXPECT_EQ(second->typeName(), "Gamepad");
    EXPECT_EQ(Gamepad::current(), second) << "the device added last is current";
    EXPECT_EQ(Gamepad::all(), (std::vector<std::shared_ptr<Gamepad>>{first, second}));

    // Input on a device makes it current; a report that changes nothing does not.
    Harness::Press(first->buttonSouth());
    Step();
    EXPECT_EQ(Gamepad::current(), first);
    // The button already reads 0, so this report is processed without altering any value and must
    // not take `current` away from the first pad.
    Harness::Set(second->buttonSouth(), 0.0f);
    Step();
    EXPECT_EQ(Gamepad::current(), first);

    // Queued before the removal on purpose: the event is still waiting when its device goes, and
    // the following Step has to discard it.
    Harness::Press(first->buttonNorth());
    Harness::RemoveDevice(first);
    Step();
    EXPECT_FALSE(first->added());
    EXPECT_FALSE(first->buttonNorth().isPressed()) << "events of a removed device are dropped";
    EXPECT_EQ(Gamepad::current(), nullptr) << "removing the current device leaves none until another is used";
    EXPECT_EQ(Gamepad::all(), (std::vector<std::shared_ptr<Gamepad>>{second}));
    Harness::Press(second->startButton());
    Step();
    EXPECT_EQ(Gamepad::current(), second);

    // The shared pointer keeps the object alive after removal, so these refusals rest on the
    // device no longer being added, not on a null pointer.
    EXPECT_THROW(Harness::RemoveDevice(first), ArgumentException);
    EXPECT_THROW(Harness::Press(first->buttonSouth()), ArgumentException);
    EXPECT_THAT(changes, ElementsAre("Gamepad added", "Pad B added", "Gamepad removed"));
    EXPECT_EQ(InputSystem::devices(), (std::vector<std::shared_ptr<InputDevice>>{second}));
}

TEST_F(InputDevices, CurrentPointerFollowsTheLayoutChain) {
    auto mouse = Harness::AddDevice<Mouse>();
    auto pen = Harness::AddDevice<Pen>();
    // `current` is kept for each layout: adding the pen makes it the current Pointer and Pen but
    // leaves Mouse::current alone.
    EXPECT_EQ(Pointer::current(), pen);
    EXPECT_EQ(Mouse::current(), mouse);
    Harness::Move(*mouse, Vector2(10.0f, 20.0f));
    Step();
    EXPECT_EQ(Pointer::current(), mouse);
    // The mouse takes over Pointer only; a layout the mouse does not belong to keeps its own
    // current device.
    EXPECT_EQ(Pen::current(), pen);
    EXPECT_EQ(Keyboard::current(), nullptr);
}

TEST_F(InputDevices, StateChangesAreNotifiedPerEventAndResetsWithoutOne) {
    auto mouse = Harness::AddDevice<Mouse>();
    auto keyboard = Harness::AddDevice<Keyboard>();
    std::vector<std::string> seen;
    InputState::onChange += Delegate<void(std::shared_ptr<InputDevice>, InputEventPtr)>::Bind(
        &seen, [&](std::shared_ptr<InputDevice> d, InputEventPtr e) {
            seen.push_back(d->name().str() + (e.valid() ? " event" : " no event"));
            if (e.valid()) {
                EXPECT_EQ(e.deviceId(), d->deviceId());
                EXPECT_EQ(e.type(), InputEvent::kStateEvent);
                EXPECT_DOUBLE_EQ(e.time(), InputState::currentTime());
            }
        });

    // Three events wait for one update, and listeners hear each of them in queue order. The two
    // mouse reports are not merged into one notification.
    Harness::Move(*mouse, Vector2(5.0f, 5.0f));
    Harness::Move(*mouse, Vector2(8.0f, 1.0f));
    Harness::Press(keyboard->escapeKey());
    Step();
    EXPECT_THAT(seen, ElementsAre("Mouse event", "Mouse event", "Keyboard event"));
    // Starting from (0, 0), the moves contribute (5, 5) and (3, -4), which sum to (8, 1).
    EXPECT_EQ(mouse->delta().ReadValue(), Vector2(8.0f, 1.0f)) << "movement adds up within an update";

    seen.clear();
    Step();
    EXPECT_EQ(mouse->delta().ReadValue(), Vector2(0.0f, 0.0f)) << "delta is back at rest the next frame";
    EXPECT_EQ(mouse->position().ReadValue(), Vector2(8.0f, 1.0f));
    EXPECT_THAT(seen, IsEmpty()) << "per-frame resets are not state changes";

    // The listener hears of this at once, with no Step, and gets an event pointer that is not
    // valid. Handlers must therefore test valid() before reading the event, as the one above does.
    InputSystem::ResetDevice(keyboard);
    EXPECT_THAT(seen, ElementsAre("Keyboard no event"));
    EXPECT_FALSE(keyboard->escapeKey().isPressed());
}

TEST_F(InputDevices, KeyboardKeysAndAnyKey) {
    auto keyboard = Harness::AddDevice<Keyboard>();
    EXPECT_EQ(keyboard->FindKey("leftArrow"), &keyboard->leftArrowKey());
    EXPECT_EQ(keyboard->FindKey("nope"), nullptr);
    // The value of anyKey follows the real keys, so the harness refuses to set it directly;
    // pressing f5 below is what moves it.
    EXPECT_THROW(Harness::Set(keyboard->anyKey(), 1.0f), InvalidOperationException);
    Harness::Press("<Keyboard>/f5");
    Step();
    EXPECT_TRUE(keyboard->anyKey().isPressed());
    EXPECT_TRUE(keyboard->anyKey().wasPressedThisFrame());
    EXPECT_TRUE(keyboard->FindKey("F5")->isPressed());
}

TEST_F(InputDevices, HarnessPathsPreferTheCurrentDevice) {
    auto first = Harness::AddDevice<Gamepad>();
    auto second = Harness::AddDevice<Gamepad>();
    // The second pad was added last and would be current; using the first one changes that. Both
    // pads match the paths below, so only `current` decides which receives the input.
    Harness::Press(first->selectButton());
    Step();
    Harness::Press("<Gamepad>/buttonWest");
    Harness::Set("<Gamepad>/leftStick", Vector2(0.0f, 1.0f));
    Harness::Set("<Gamepad>/leftTrigger", 0.25f);
    Step();
    EXPECT_TRUE(first->buttonWest().isPressed());
    EXPECT_FALSE(second->buttonWest().isPressed());
    EXPECT_EQ(first->leftStick().ReadValue(), Vector2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(first->leftTrigger().ReadValue(), 0.25f);

    // All three refusals are raised by the call itself, so no Step is needed. The last two paths
    // do find a control, but of the wrong kind for the call.
    EXPECT_THROW(Harness::Press("<Mouse>/leftButton"), ArgumentException) << "no mouse added";
    EXPECT_THROW(Harness::Press("<Gamepad>/leftStick"), ArgumentException) << "not a button";
    EXPECT_THROW(Harness::Set("<Gamepad>/start", Vector2(1.0f, 0.0f)), ArgumentException) << "not a vector";
}

TEST_F(InputDevices, StoppingPlayForgetsDevicesAndListeners) {
    auto pad = Harness::AddDevice<Gamepad>();
    int heard = 0;
    InputState::onChange += Delegate<void(std::shared_ptr<InputDevice>, InputEventPtr)>::Bind(
        &heard, [&](std::shared_ptr<InputDevice>, InputEventPtr) { ++heard; });
    // Left without a Step on purpose, so that an event is still queued when play stops; the queue
    // count below shows it was dropped.
    Harness::Press(pad->buttonSouth());
    PlayerLoop::StopPlay();
    PlayerLoop::BeginPlay();
    EXPECT_TRUE(InputSystem::devices().empty());
    EXPECT_FALSE(pad->added());
    EXPECT_EQ(Gamepad::current(), nullptr);
    EXPECT_EQ(InputSystem::queuedEventCount(), 0);
    EXPECT_EQ(InputSystem::updateCount(), 0);
    auto again = Harness::AddDevice<Gamepad>();
    // This press is a state change that would raise `heard` if the listener had outlived the stop.
    Harness::Press(again->buttonSouth());
    Step();
    EXPECT_EQ(heard, 0);
    // The plain name, not "Gamepad1", shows that the old pad's name was freed along with the
    // device.
    EXPECT_EQ(again->name(), "Gamepad");
}

} // namespace
