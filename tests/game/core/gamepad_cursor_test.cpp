// GamepadCursor: moves with its stick only while the gamepad is the current
// input, pushes past strict extents raise one callback per side per frame,
// the cursor is clamped back, and extents can be switched off.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "game/core/GamepadCursor.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using DM::GamepadCursor;
using Kelmo::PlatformState;

// The tracking actions, and the pointer actions the input service itself reads.
const char* const kCursorActions = R"({
  "actionMaps": [
    { "name": "Tracking", "actions": [
        { "name": "Cursor", "type": "Value", "expectedControlType": "Vector2",
          "bindings": [ { "path": "<Gamepad>/leftStick" } ] },
        { "name": "Pan", "type": "Value", "expectedControlType": "Vector2",
          "bindings": [ { "path": "<Gamepad>/rightStick" } ] } ] },
    { "name": "Pointers", "actions": [
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] }
  ]
})";

// Clears the four input-kind flags, which are static and would otherwise carry over from one test
// to the next. The fixture calls this on both sides of a test, so each one states its own primary
// input.
void ResetPlatformInput() {
    PlatformState::isUsingGamepad(false);
    PlatformState::isUsingMouse(false);
    PlatformState::isUsingPen(false);
    PlatformState::isUsingTouch(false);
}

// Holds the simulated devices, the action asset and an input object whose PlayerInput and
// KelmoInput feed the cursor. Tests pick the primary input through PlatformState, build a cursor
// with MakeCursor, set a stick and then Step frames.
class GamepadCursorTest : public Testing::EngineTest {
protected:
    using Harness = InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        ResetPlatformInput();
        // A binary fraction: a second of frames sums exactly.
        Time::frameTime(1.0 / 64.0);
        gamepad = Harness::AddDevice<Gamepad>();
        mouse = Harness::AddDevice<Mouse>();
        asset = InputActionAsset::FromJson(kCursorActions);
        auto go = GameObject::New("input");
        auto player = go->AddComponent<PlayerInput>();
        // Tracking holds both actions the cursor tests steer with, Cursor on the left stick and
        // Pan on the right.
        player->defaultActionMap("Tracking");
        player->actions(Ref<InputActionAsset>(asset));
        go->AddComponent<Kelmo::KelmoInput>();
    }
    void TearDown() override {
        // Gives each test an implicit assertion that no error was logged. It reads the log before
        // the base teardown, so messages from that teardown don't count.
        EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
        EngineTest::TearDown();
        ResetPlatformInput();
    }

    // Builds a cursor with a child object as its visuals and keeps that child in the fixture, so a
    // second call would replace the one being checked.
    Ref<GamepadCursor> MakeCursor(Vector3 at = Vector3(0.0f, 0.0f, 0.0f)) {
        auto go = GameObject::New("cursor");
        go->transform()->position(at);
        visuals = GameObject::New("visuals");
        visuals->transform()->SetParent(go->transform(), false);
        // The object stays inactive until visuals is assigned, so the cursor already has them when
        // it becomes active and can show or hide them at once. The mouse test relies on this: it
        // expects hidden visuals straight after MakeCursor, with no frame in between.
        go->SetActive(false);
        auto cursor = go->AddComponent<GamepadCursor>();
        cursor->visuals = visuals;
        go->SetActive(true);
        return cursor;
    }

    // Records each push callback by side, in the order raised.
    void Record(const Ref<GamepadCursor>& cursor) {
        // The handlers write through a pointer to the fixture's own vector, which outlives the
        // test body.
        auto* out = &pushes;
        cursor->onPushLeft += Action<>::Handler::Bind(&pushes, [out] { out->push_back("left"); });
        cursor->onPushRight += Action<>::Handler::Bind(&pushes, [out] { out->push_back("right"); });
        cursor->onPushTop += Action<>::Handler::Bind(&pushes, [out] { out->push_back("top"); });
        cursor->onPushBottom += Action<>::Handler::Bind(&pushes, [out] { out->push_back("bottom"); });
    }

    // Sets the left stick only. The value holds over the following frames until it is set again,
    // which several tests rely on when they switch input without touching the stick.
    void Stick(Vector2 value) { Harness::Set(gamepad->leftStick(), value); }

    Testing::LogCapture log;
    std::shared_ptr<Gamepad> gamepad;
    std::shared_ptr<Mouse> mouse;
    std::shared_ptr<InputActionAsset> asset;
    Ref<GameObject> visuals;
    std::vector<std::string> pushes;
};

TEST_F(GamepadCursorTest, WithTheMouseTheCursorIsHiddenAndStillThenTheGamepadShowsAndMovesIt) {
    // The mouse is made primary before the cursor exists, so the first checks cover its starting
    // state and not a switch.
    PlatformState::SetPrimaryInputToMouse(mouse);
    Ref<GamepadCursor> cursor = MakeCursor();
    EXPECT_FALSE(visuals->activeSelf());
    // isEnabled() reports whether movement is on. It is separate from the component's own
    // enabled() switch, which a later test turns off while this one stays true.
    EXPECT_FALSE(cursor->isEnabled());
    Stick(Vector2(1.0f, 0.0f));
    Step(8);
    EXPECT_EQ(cursor->transform()->position(), Vector3(0.0f, 0.0f, 0.0f));

    PlatformState::SetPrimaryInputToGamepad(gamepad);
    EXPECT_TRUE(visuals->activeSelf()) << "shown at once";
    EXPECT_TRUE(cursor->isEnabled());
    // The stick is still held right from the mouse phase, so a single frame is enough to show
    // movement.
    Step();
    EXPECT_GT(cursor->transform()->position().x, 0.0f);

    PlatformState::SetPrimaryInputToMouse(mouse);
    EXPECT_FALSE(visuals->activeSelf());
    // Taken after the switch back to the mouse. The stick is still at full right, so an unchanged
    // position shows that the input kind stopped the cursor.
    const Vector3 stopped = cursor->transform()->position();
    Step(4);
    EXPECT_EQ(cursor->transform()->position(), stopped);
}

TEST_F(GamepadCursorTest, ASecondOfFullStickAtSpeedTenMovesTenUnits) {
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    Ref<GamepadCursor> cursor = MakeCursor(Vector3(0.0f, 0.0f, 3.0f));
    Stick(Vector2(1.0f, 0.0f));
    // 64 frames of 1/64 s make one second, so full stick at the default speed covers 10 units. The
    // start depth of 3 must survive the move.
    Step(64);
    EXPECT_EQ(cursor->transform()->position(), Vector3(10.0f, 0.0f, 3.0f));

    // Half deflection at half speed, upwards, scaled by the time scale.
    cursor->moveSpeed = 5.0f;
    Time::timeScale(0.5f);
    Stick(Vector2(0.0f, 0.5f));
    // Speed 5 times stick 0.5 times time scale 0.5 over 64 frames gives 1.25. Without the time
    // scale it would be 2.5. The x of 10 remains from the first move.
    Step(64);
    EXPECT_EQ(cursor->transform()->position(), Vector3(10.0f, 1.25f, 3.0f));
}

TEST_F(GamepadCursorTest, AnotherActionCanDriveTheCursorAndAMissingOneLeavesItStill) {
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    Ref<GamepadCursor> cursor = MakeCursor();
    cursor->inputAction = "Pan";
    Stick(Vector2(1.0f, 0.0f));
    Step(4);
    EXPECT_EQ(cursor->transform()->position(), Vector3(0.0f, 0.0f, 0.0f)) << "the left stick drives Cursor, not Pan";
    Harness::Set(gamepad->rightStick(), Vector2(0.0f, -1.0f));
    Step(4);
    EXPECT_LT(cursor->transform()->position().y, 0.0f);

    // Drops earlier messages so that the count below covers only the switch to the missing action.
    log.Clear();
    cursor->inputAction = "Steer";
    const Vector3 before = cursor->transform()->position();
    // The right stick is still held down, so the standstill comes from the action name, which the
    // asset doesn't contain, and not from a lack of input.
    Step(5);
    EXPECT_EQ(cursor->transform()->position(), before);
    EXPECT_EQ(log.CountContaining(LogType::Warning, "Steer"), 1) << "said once, not every frame";
    EXPECT_EQ(log.ErrorCount(), 0);
}

// One row of the push table: where the cursor starts, the stick held for the given number of
// frames, the callbacks expected in order, and the final position.
struct PushCase {
    const char* name;
    Vector3 start;
    Vector2 stick;
    int frames;
    std::vector<std::string> pushes;
    Vector3 end;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class GamepadCursorPushTest : public GamepadCursorTest, public ::testing::WithParamInterface<PushCase> {};

// Extents: top 5, bottom -5, left -5, right 5. A full-stick frame moves 10/64.
TEST_P(GamepadCursorPushTest, PushesPastTheExtentsRaiseOncePerSideAndFrameThenClamp) {
    const PushCase& c = GetParam();
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    Ref<GamepadCursor> cursor = MakeCursor(c.start);
    // The arguments run top, bottom, left, right. Recording starts afterwards, so the list holds
    // only what the stepped frames raise.
    cursor->EnableExtents(5.0f, -5.0f, -5.0f, 5.0f);
    Record(cursor);
    Stick(c.stick);
    Step(c.frames);
    EXPECT_EQ(pushes, c.pushes);
    EXPECT_EQ(cursor->transform()->position(), c.end);
    // Repeats x and y as plain float comparisons, so a clamped side must equal the extent with no
    // tolerance.
    EXPECT_EQ(cursor->transform()->position().x, c.end.x) << "exactly on the extent";
    EXPECT_EQ(cursor->transform()->position().y, c.end.y) << "exactly on the extent";
}

// PastTheRight goes from 4.9 to 4.9 + 0.15625 = 5.05625, beyond 5, so it raises once and is
// clamped to 5. Resting exactly on an extent raises nothing, while holding the stick against it
// raises again in each frame, three times for three frames. Movement along an edge stays free: two
// frames give 0.3125. In a corner the horizontal side is raised before the vertical one. Row names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Sides, GamepadCursorPushTest,
    ::testing::Values(
        PushCase{"PastTheRight", {4.9f, 0.0f, 0.0f}, {1.0f, 0.0f}, 1, {"right"}, {5.0f, 0.0f, 0.0f}},
        PushCase{"RestingOnTheLeft", {-5.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, 3, {}, {-5.0f, 1.0f, 0.0f}},
        PushCase{"HeldAgainstTheLeft", {-5.0f, 1.0f, 0.0f}, {-1.0f, 0.0f}, 3, {"left", "left", "left"},
                 {-5.0f, 1.0f, 0.0f}},
        PushCase{"AlongTheRightEdge", {5.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, 2, {}, {5.0f, 0.3125f, 0.0f}},
        PushCase{"AlongTheBottomEdge", {0.0f, -5.0f, 0.0f}, {-1.0f, 0.0f}, 2, {}, {-0.3125f, -5.0f, 0.0f}},
        PushCase{"PastTheTop", {0.0f, 4.95f, 0.0f}, {0.0f, 1.0f}, 1, {"top"}, {0.0f, 5.0f, 0.0f}},
        PushCase{"PastTheBottom", {2.0f, -4.95f, 0.0f}, {0.0f, -1.0f}, 1, {"bottom"}, {2.0f, -5.0f, 0.0f}},
        PushCase{"IntoTheTopRightCorner", {4.95f, 4.95f, 0.0f}, {1.0f, 1.0f}, 1, {"right", "top"},
                 {5.0f, 5.0f, 0.0f}},
        PushCase{"IntoTheBottomLeftCorner", {-4.95f, -4.95f, 0.0f}, {-1.0f, -1.0f}, 1, {"left", "bottom"},
                 {-5.0f, -5.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(GamepadCursorTest, SwitchedOffExtentsNeitherRaiseNorClampAndKeepTheirValues) {
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    Ref<GamepadCursor> cursor = MakeCursor(Vector3(4.9f, 0.0f, 0.0f));
    cursor->EnableExtents(5.0f, -5.0f, -5.0f, 5.0f);
    Record(cursor);
    cursor->DisableExtents();
    Stick(Vector2(1.0f, 0.0f));
    Step(4);
    EXPECT_TRUE(pushes.empty());
    // Four frames carry the cursor from 4.9 to 5.525, past the stored right extent of 5, so a
    // clamp would fail this check.
    EXPECT_GT(cursor->transform()->position().x, 5.5f);
    EXPECT_FALSE(cursor->hasExtents());
    EXPECT_EQ(cursor->rightExtent(), 5.0f);
    EXPECT_EQ(cursor->topExtent(), 5.0f);

    // Switched back on through the property, the stored extents apply again.
    cursor->hasExtents(true);
    // The stick is still held right and the cursor already lies outside, so one frame raises a
    // single push and brings it back to 5.
    Step();
    EXPECT_EQ(pushes, std::vector<std::string>{"right"});
    EXPECT_EQ(cursor->transform()->position().x, 5.0f);
}

TEST_F(GamepadCursorTest, ADisabledCursorStopsFollowingTheInputKind) {
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    Ref<GamepadCursor> cursor = MakeCursor();
    // Turns off the component itself. The change to the mouse that follows must then go unnoticed
    // until the component is enabled again.
    cursor->enabled(false);
    PlatformState::SetPrimaryInputToMouse(mouse);
    EXPECT_TRUE(visuals->activeSelf()) << "disabling neither hides the visuals";
    EXPECT_TRUE(cursor->isEnabled()) << "nor switches the movement off";

    cursor->enabled(true);
    EXPECT_FALSE(visuals->activeSelf()) << "enabling catches up with the current input";
    EXPECT_FALSE(cursor->isEnabled());
    // Shows that enabling also resumes following later changes, beyond the one-time catch-up.
    PlatformState::SetPrimaryInputToGamepad(gamepad);
    EXPECT_TRUE(visuals->activeSelf());
}

} // namespace
