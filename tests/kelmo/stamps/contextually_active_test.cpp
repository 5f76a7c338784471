// Contextual activation: the three groups of tests, their combination modes,
// inversion, and re-evaluation on input switches and screen-size changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/ContextuallyActive.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using Kelmo::ConditionMode;
using Kelmo::ContextuallyActive;
using Kelmo::DisplayContext;
using Kelmo::InputContext;
using Kelmo::PlatformContext;
using Kelmo::PlatformState;
using Harness = InputTestHarness;

class Contextual : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
        PlatformState::InitializeStaticValues();
        // The last known size is set to the current one before listening starts, so the first poll
        // does not mistake the starting size for a resize.
        PlatformState::lastScreenWidth = Screen::width();
        PlatformState::lastScreenHeight = Screen::height();
        PlatformState::StartListeners();
    }
    void TearDown() override {
        // The platform state is static and survives the test. Listening stops first, then the
        // device flags are cleared, so the next test starts with no device in use.
        PlatformState::StopListeners();
        Use(None);
        EngineTest::TearDown();
    }
    // The trailing underscores keep these names from hiding the Mouse, Pen and Gamepad device
    // classes, which the tests name as types.
    enum Device { None, Mouse_, Pen_, Gamepad_ };
    static void Use(Device d) {
        PlatformState::isUsingMouse(d == Mouse_);
        PlatformState::isUsingPen(d == Pen_);
        PlatformState::isUsingGamepad(d == Gamepad_);
        PlatformState::isUsingTouch(false);
    }
    // An inactive object with the component set up, then activated.
    static Ref<ContextuallyActive> Make(InputContext input, ConditionMode mode,
                                        DisplayContext display = DisplayContext::None) {
        // The conditions are set while the object is inactive, so the component's first evaluation
        // on activation already sees them. That evaluation may switch the object off again at
        // once.
        auto go = GameObject::New("Shown");
        go->SetActive(false);
        auto c = go->AddComponent<ContextuallyActive>();
        c->inputContext = input;
        c->inputCondition = mode;
        c->displayContext = display;
        go->SetActive(true);
        return c;
    }
    static bool Shown(const Ref<ContextuallyActive>& c) { return c->gameObject()->activeSelf(); }
};

TEST_F(Contextual, NothingSelectedIsAlwaysActiveOrAlwaysInactiveWhenInverted) {
    auto c = Make(InputContext::None, ConditionMode::All);
    EXPECT_TRUE(Shown(c));
    c->activateMode = Kelmo::ActivateMode::ActiveWhenFalse;
    // Changing the mode is a plain assignment that triggers nothing, so the update has to be
    // called by hand.
    c->UpdateActive();
    EXPECT_FALSE(Shown(c));
    EXPECT_TRUE(c->Evaluate()) << "Evaluate is before the inversion";
}

TEST_F(Contextual, AnyOfGamepadOrMouseInUseFollowsInputSwitchesAlsoFromHidden) {
    auto mouse = Harness::AddDevice<Mouse>();
    auto pen = Harness::AddDevice<Pen>();
    auto pad = Harness::AddDevice<Gamepad>();
    Harness::Press(pad->buttonSouth());
    Step();
    // Bit 4 stands for a gamepad in use and bit 16 for a mouse in use. With Any, one of them is
    // enough.
    auto c = Make(static_cast<InputContext>(4 | 16), ConditionMode::Any);
    EXPECT_TRUE(Shown(c));
    Harness::Move(*pen, {10, 10});
    Step();
    ASSERT_TRUE(PlatformState::isUsingPen());
    EXPECT_FALSE(Shown(c));
    Harness::Release(pad->buttonSouth());
    // A different button gives fresh gamepad input, which is what switches the device in use back
    // from the pen.
    Harness::Press(pad->buttonEast());
    Step();
    ASSERT_TRUE(PlatformState::isUsingGamepad());
    EXPECT_TRUE(Shown(c)) << "it listened while hidden";
    Harness::Move(*mouse, {20, 20});
    Step();
    // The gamepad bit turns false and the mouse bit true, so the result holds across the switch.
    EXPECT_TRUE(Shown(c));
}

TEST_F(Contextual, AllOfGamepadPresentAndInUse) {
    // Bit 2 asks for a gamepad to be present and bit 4 for it to be in use. All needs both, so the
    // test connects one and also presses a button.
    auto c = Make(static_cast<InputContext>(2 | 4), ConditionMode::All);
    EXPECT_FALSE(Shown(c)) << "no gamepad";
    auto pad = Harness::AddDevice<Gamepad>();
    Harness::Press(pad->buttonSouth());
    Step();
    EXPECT_TRUE(Shown(c));
}

TEST_F(Contextual, LandscapeHidesAfterAResizeToPortrait) {
    auto c = Make(InputContext::None, ConditionMode::All, DisplayContext::Landscape);
    EXPECT_TRUE(Shown(c));
    Screen::SetResolution(800, 1200, FullScreenMode::Windowed);
    Step();
    // The poll compares the screen with the last recorded size and sends the notification. It
    // comes after the step, once the new resolution has taken effect.
    PlatformState::PollDisplay();
    EXPECT_FALSE(Shown(c));
    Screen::SetResolution(1200, 800, FullScreenMode::Windowed);
    Step();
    PlatformState::PollDisplay();
    EXPECT_TRUE(Shown(c));
}

TEST_F(Contextual, PlatformFlagsOnlyListenToNothing) {
    // Handlers are counted against a starting number, because the notifications are static and may
    // already have other listeners.
    const int before = PlatformState::onChangeDisplay.Count() + PlatformState::onChangeMouse.Count();
    auto go = GameObject::New("Quit");
    auto c = go->AddComponent<ContextuallyActive>();
    c->platformContext = PlatformContext::SupportsQuit;
    c->UpdateActive();
    EXPECT_EQ(PlatformState::onChangeDisplay.Count() + PlatformState::onChangeMouse.Count(), before);
    EXPECT_TRUE(Shown(c));
    PlatformState::supportsQuit(false);
    // With no listener the changed flag goes unnoticed until the next explicit update.
    c->UpdateActive();
    EXPECT_FALSE(Shown(c));
}

TEST_F(Contextual, DestroyingLeavesTheNotifications) {
    const int before = PlatformState::onChangePen.Count();
    auto c = Make(InputContext::UsingPen, ConditionMode::All, DisplayContext::Portrait);
    EXPECT_EQ(PlatformState::onChangePen.Count(), before + 1);
    // The notification outlives the object, so a handler left behind would be called on a
    // destroyed component. Immediate destruction lets the count be checked without waiting a
    // frame.
    Object::DestroyImmediate(Ref<Object>(c->gameObject()));
    EXPECT_EQ(PlatformState::onChangePen.Count(), before);
}

struct CombineCase {
    std::vector<bool> results;
    ConditionMode mode;
    bool expected;
};
// Combining results is a static function of its arguments, so these cases run without an engine
// scene.
class Combine : public ::testing::TestWithParam<CombineCase> {};
TEST_P(Combine, Results) {
    EXPECT_EQ(ContextuallyActive::Evaluate(GetParam().results, GetParam().mode), GetParam().expected);
}
// An empty list with All gives true, which is why a component with nothing selected stays active.
// A mode outside the enum also gives true, even when both results are false.
INSTANTIATE_TEST_SUITE_P(Modes, Combine,
                         ::testing::Values(CombineCase{{}, ConditionMode::All, true},
                                           CombineCase{{false}, ConditionMode::Any, false},
                                           CombineCase{{true}, ConditionMode::All, true},
                                           CombineCase{{true, false}, ConditionMode::All, false},
                                           CombineCase{{true, false}, ConditionMode::Any, true},
                                           CombineCase{{false, false}, ConditionMode::Any, false},
                                           CombineCase{{false, false}, static_cast<ConditionMode>(7), true}));

TEST(ContextFlags, CountsAndUnknownValues) {
    EXPECT_EQ(ContextuallyActive::GetActiveFlagCount(static_cast<InputContext>(2 | 8)), 2);
    EXPECT_EQ(ContextuallyActive::GetActiveFlagCount(InputContext::None), 0);
    // 127 has its seven lowest bits set, so seven flags are counted.
    EXPECT_EQ(ContextuallyActive::GetActiveFlagCount(static_cast<PlatformContext>(127)), 7);
    // A single context is expected here. 3 has two bits set, matches no single one and gives
    // false.
    EXPECT_FALSE(ContextuallyActive::EvaluateContext(static_cast<DisplayContext>(3)));
    Application::isEditor(true);
    EXPECT_TRUE(ContextuallyActive::EvaluateContext(PlatformContext::Editor));
    // The editor flag is static and this test has no fixture to restore it, so it is put back by
    // hand.
    Application::isEditor(false);
}

} // namespace
