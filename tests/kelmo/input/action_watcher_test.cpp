// The input service's action states: Down for one update, On while held,
// repeat ticks after the delay (one shown per update), Up for one update, None.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

using namespace Engine;
using Kelmo::ActionState;
using Testing::StateName;
using ::testing::ElementsAre;

// Fixture for the tests that follow an action through successive updates. Input given through the
// harness takes effect in the next frame run by At, whose argument is the absolute time in seconds
// and not a step.
class ActionStates : public Testing::KelmoInputTest {
protected:
    void SetUp() override {
        KelmoInputTest::SetUp();
        At(0.5);  // the first update starts the watchers
    }

    // Runs a frame at each time and records the state of `action` after it.
    std::vector<std::string> Frames(const char* action, std::initializer_list<double> times) {
        std::vector<std::string> states;
        for (double t : times) {
            At(t);
            states.emplace_back(StateName(State(action)));
        }
        return states;
    }
};

TEST_F(ActionStates, APressReadsDownOnceThenOnThenUpThenNone) {
    Harness::Press(keyboard->enterKey());
    At(1.0);
    // The reference is kept across the frames below, which works because the watcher stays in
    // place while its action is watched.
    const auto& w = Watcher("Confirm");
    EXPECT_EQ(w.actionState(), ActionState::Down);
    EXPECT_TRUE(w.isDown());
    EXPECT_TRUE(w.isOn());
    EXPECT_TRUE(w.isRepeating()) << "the press counts as the first repeat";
    EXPECT_EQ(w.startTime(), 1.0);
    // The lifetime counts from the end of the delay, not from the press: 1.0 - 1.0 - 0.35 = -0.35.
    // It turns positive once ticks can start to fall due.
    EXPECT_NEAR(w.lifeTime(), -0.35, 1e-6) << "the delay is running";

    At(1.1);
    EXPECT_EQ(w.actionState(), ActionState::On);
    EXPECT_FALSE(w.isDown());
    EXPECT_FALSE(w.isRepeating());
    EXPECT_TRUE(w.isOn());

    Harness::Release(keyboard->enterKey());
    EXPECT_THAT(Frames("Confirm", {1.2, 1.3, 1.4}), ElementsAre("Up", "None", "None"));
    EXPECT_EQ(w.stateQueue.Count(), 0);
}

TEST_F(ActionStates, ThePressAndTheReleaseBetweenTwoUpdatesShowInTurn) {
    Harness::PressAndRelease(keyboard->enterKey());
    // Both changes arrive in the frame at 1.0, but an update shows one queued state. Up waits
    // until 1.1, so a very short press is not lost to code that polls once per frame.
    EXPECT_THAT(Frames("Confirm", {1.0, 1.1, 1.2}), ElementsAre("Down", "Up", "None"));
}

TEST_F(ActionStates, TheFirstRepeatTickIsQueuedAtTheDelayPlusOneInterval) {
    Harness::Press(keyboard->enterKey());
    // Defaults: delay 0.35 s, 10 ticks per second. Held for 0.44 s there is no
    // tick; the update at 0.45 s queues the first, shown in the next update.
    EXPECT_THAT(Frames("Confirm", {1.0, 1.1, 1.3, 1.44, 1.449}), ElementsAre("Down", "On", "On", "On", "On"));
    EXPECT_EQ(Watcher("Confirm").atRepeat(), 0);
    At(1.45);
    EXPECT_EQ(State("Confirm"), ActionState::On);
    EXPECT_EQ(Watcher("Confirm").atRepeat(), 1);
    EXPECT_THAT(Frames("Confirm", {1.46, 1.47, 1.54}), ElementsAre("Repeating", "On", "On"));
    // The second tick is due at 1.0 + 0.35 + 0.2 = 1.55. The update at 1.56 queues it while still
    // showing On, and the one at 1.57 shows it.
    EXPECT_THAT(Frames("Confirm", {1.56, 1.57, 1.58}), ElementsAre("On", "Repeating", "On"));
}

TEST_F(ActionStates, TicksDueInOneLongFrameShowInSuccessiveUpdates) {
    Harness::Press(keyboard->enterKey());
    At(1.0);
    At(1.8);  // 0.45 s past the delay: four ticks due at once
    EXPECT_EQ(Watcher("Confirm").atRepeat(), 4);
    EXPECT_EQ(State("Confirm"), ActionState::On);
    // 0.45 s at 0.1 s per tick is 4.5, rounded down to 4. The frames are packed closely to stay
    // before 1.85, when a fifth tick would fall due and disturb the sequence.
    EXPECT_THAT(Frames("Confirm", {1.801, 1.802, 1.803, 1.804, 1.805, 1.806}),
                ElementsAre("Repeating", "Repeating", "Repeating", "Repeating", "On", "On"));
}

TEST_F(ActionStates, AReleaseWhileTicksAreQueuedShowsThemFirst) {
    Harness::Press(keyboard->enterKey());
    At(1.0);
    At(1.1);
    // 1.7 is 0.35 s past the delay, or 3.5 intervals, so three ticks wait in the queue. The
    // release then adds Up behind them, and states leave in the order they came in.
    At(1.7);  // ticks 1 to 3 queued
    EXPECT_EQ(Watcher("Confirm").atRepeat(), 3);
    Harness::Release(keyboard->enterKey());
    EXPECT_THAT(Frames("Confirm", {1.71, 1.72, 1.73, 1.74, 1.75}),
                ElementsAre("Repeating", "Repeating", "Repeating", "Up", "None"));
}

TEST_F(ActionStates, TheTickCountRoundsItsQuotientToSinglePrecisionBeforeTheFloor) {
    // The -1 keeps the default delay of 0.35 s while the rate is set to 30.
    input->StartProcessingAction(Action("Fire"), -1.0f, 30.0f);
    Harness::Press(keyboard->spaceKey());
    At(1.0);
    // 0.4 s past the delay at 30 per second is 11.99999955 intervals in double
    // precision, exactly 12 in single precision.
    At(1.75);
    EXPECT_EQ(Watcher("Fire").atRepeat(), 12);
    // All twelve are still waiting, since the update picks the state to show before it adds the
    // ticks that have fallen due.
    EXPECT_EQ(Watcher("Fire").stateQueue.Count(), 12);
}

TEST_F(ActionStates, ASecondPressBeforeTheNextUpdateIsIgnored) {
    Harness::PressAndRelease(keyboard->enterKey());
    Harness::Press(keyboard->enterKey());
    At(1.0);
    EXPECT_EQ(State("Confirm"), ActionState::Down);
    // The key is still held during these frames, yet the action reads None. The state follows the
    // press the watcher accepted, not the current position of the key.
    EXPECT_THAT(Frames("Confirm", {1.1, 1.2, 1.3}), ElementsAre("Up", "None", "None"))
        << "the press after the release in the same update started nothing";
}

TEST_F(ActionStates, AValueActionThatKeepsPerformingWhileHeldStartsNothingNew) {
    Harness::Set(gamepad->leftStick(), Vector2(0.0f, 0.5f));
    At(1.0);
    EXPECT_EQ(State("Navigate"), ActionState::Down);
    // The stick moves without returning to rest, so the action performs a second time with no
    // cancel between. Restarting here would show Down twice and begin the repeat delay again.
    Harness::Set(gamepad->leftStick(), Vector2(0.0f, 0.9f));  // performs again
    At(1.1);
    EXPECT_EQ(State("Navigate"), ActionState::On);
    EXPECT_EQ(Watcher("Navigate").startTime(), 1.0) << "the held control kept its press";
    Harness::Set(gamepad->leftStick(), Vector2(0.0f, 0.0f));
    EXPECT_THAT(Frames("Navigate", {1.2, 1.3}), ElementsAre("Up", "None"));
}

// Timings of StartProcessingAction: -1 stands for the default, anything else is used as given.
struct TimingCase {
    float delay;
    // Ticks per second, whereas the expected value below is the time between two ticks in seconds,
    // which is 1 divided by the rate.
    float rate;
    float expectedDelay;
    float expectedInterval;
};

class ActionTimings : public Testing::KelmoInputTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTimings, MinusOneMeansTheDefault) {
    const TimingCase c = GetParam();
    // These differ from the built-in 0.35 and 10, so a result of 0.5 or 0.25 can be traced to the
    // fields set here. They are set before the watch starts.
    input->defaultRepeatDelay = 0.5f;
    input->defaultRepeatRate = 4.0f;
    input->StartProcessingAction(Action("Fire"), c.delay, c.rate);
    EXPECT_EQ(Watcher("Fire").repeatDelay(), c.expectedDelay);
    EXPECT_EQ(Watcher("Fire").repeatRate(), c.expectedInterval);
}

// A rate of 4 gives 1 / 4 = 0.25 s. A rate of 0 gives an infinite interval, which is how repeating
// is switched off. The delay of -2 is kept as it is, so -1 is matched exactly and not as any
// negative number.
INSTANTIATE_TEST_SUITE_P(Cases, ActionTimings,
                         ::testing::Values(TimingCase{-1.0f, -1.0f, 0.5f, 0.25f}, TimingCase{0.0f, 2.0f, 0.0f, 0.5f},
                                           TimingCase{0.1f, -1.0f, 0.1f, 0.25f},
                                           TimingCase{-1.0f, 0.0f, 0.5f, std::numeric_limits<float>::infinity()},
                                           TimingCase{-2.0f, 5.0f, -2.0f, 0.2f}));

TEST_F(ActionStates, RateZeroNeverRepeatsAndASecondWatchKeepsTheFirstTimings) {
    input->StartProcessingAction(Action("Fire"), 0.0f, 0.0f);
    // The action is already watched, so this call changes nothing: the delay stays 0 and does not
    // become the default.
    input->StartProcessingAction(Action("Fire"), -1.0f, -1.0f);
    EXPECT_EQ(Watcher("Fire").repeatDelay(), 0.0f);
    Harness::Press(keyboard->spaceKey());
    EXPECT_THAT(Frames("Fire", {1.0, 1.5, 1.9, 1.95}), ElementsAre("Down", "On", "On", "On"));
    // Any finite time divided by the infinite interval is 0, so no tick falls due however long the
    // key is held.
    EXPECT_EQ(Watcher("Fire").atRepeat(), 0);
}

TEST_F(ActionStates, WatchingDoesNotEnableTheActionAndStoppingForgetsIt) {
    asset->FindActionMap("UI")->Disable();
    input->StartProcessingAction(Action("Aim"));
    EXPECT_FALSE(Action("Aim")->enabled());
    // The watcher subscribes at once, even while the action is disabled. Stopping must remove its
    // handlers from both events, or they would outlive the watcher.
    EXPECT_EQ(Action("Aim")->performed.Count(), 1);
    input->StopProcessingAction(Action("Aim"));
    EXPECT_FALSE(input->actionWatchers->ContainsKey(Action("Aim")));
    EXPECT_EQ(Action("Aim")->performed.Count(), 0) << "the watcher unsubscribed";
    EXPECT_EQ(Action("Aim")->canceled.Count(), 0);
    input->StopProcessingAction(Action("Aim"));  // not watched: nothing
}

TEST_F(ActionStates, AWatcherStoppedDuringARaiseIsNotReached) {
    // Subscribed before the watcher, so it runs first in the raise and frees
    // the watcher whose handler is still in the raise's snapshot.
    Action("Fire")->performed += Delegate<void(InputAction::CallbackContext)>::Bind(
        this, [this](InputAction::CallbackContext) { input->StopProcessingAction(Action("Fire")); });
    // Must come after the subscription above, as handlers run in the order they were added.
    input->StartProcessingAction(Action("Fire"));
    Harness::Press(keyboard->spaceKey());
    At(1.0);
    EXPECT_FALSE(input->actionWatchers->ContainsKey(Action("Fire")));
    // The handler that remains is the test's own; the watcher's went with the watcher.
    EXPECT_EQ(Action("Fire")->performed.Count(), 1);
}

TEST_F(ActionStates, QueriesAnswerFromTheLastUpdateOfTheService) {
    Harness::Press(keyboard->enterKey());
    At(1.0);
    EXPECT_TRUE(input->IsActionDown("Confirm"));
    EXPECT_TRUE(input->IsActionOn("Confirm"));
    EXPECT_TRUE(input->IsActionRepeating("Confirm"));
    EXPECT_FALSE(input->IsActionUp("Confirm"));
    EXPECT_NEAR(input->GetActionLifetime("Confirm"), -0.35f, 1e-6f);
    // The lifetime is now 1.5 - 1.0 - 0.35 = 0.15. These queries take the action itself where the
    // earlier ones took its name, and both reach the same watcher.
    At(1.5);
    EXPECT_FALSE(input->IsActionDown(Action("Confirm")));
    EXPECT_NEAR(input->GetActionLifetime(Action("Confirm")), 0.15f, 1e-5f);
    EXPECT_FALSE(input->IsActionTriggered("Confirm")) << "performed in an earlier frame";
}

} // namespace
