// Navigation intents through named schemes, disable requests, action lookup,
// the service's life cycle and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "input_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::ActionState;
using Kelmo::KelmoInput;
using Kelmo::NavigationType;

class Intents : public Testing::KelmoInputTest {
protected:
    void SetUp() override {
        KelmoInputTest::SetUp();
        // This first frame starts the service and creates its watchers, so the tests below begin
        // with a running service and use times from 1.0 on. Tests that need an unstarted one
        // belong in EarlyCalls.
        At(0.5);
    }

    // The case tables below fill this by position, so the field order must stay in step with the
    // order of the queries in Ask.
    struct Answers {
        bool intent, confirm, cancel, left, right, up, down;
        bool operator==(const Answers&) const = default;
    };
    Answers Ask(const char* scheme) {
        return {input->IsIntentButtonDown(scheme), input->IsConfirmButtonDown(scheme),
                input->IsCancelButtonDown(scheme),  input->IsLeftButtonDown(scheme),
                input->IsRightButtonDown(scheme),   input->IsUpButtonDown(scheme),
                input->IsDownButtonDown(scheme)};
    }
    static constexpr Answers kNone{false, false, false, false, false, false, false};
};

TEST_F(Intents, AnAxisSchemeReadsTheSignOfTheStickStrictly) {
    struct Case {
        Vector2 stick;
        bool left, right, up, down;
    };
    const Case cases[] = {
        {{0.3f, 0.6f}, false, true, true, false},    // a diagonal gives two directions
        {{-0.001f, 0.0f}, true, false, false, false},  // no dead zone
        {{0.0f, -1.0f}, false, false, false, true},
    };
    // Each case takes four frames and moves the clock on by 0.4, so the three cases start at 1.0,
    // 1.4 and 1.8 and time never runs backwards.
    double t = 1.0;
    for (const Case& c : cases) {
        Harness::Set(gamepad->leftStick(), c.stick);
        At(t);
        EXPECT_EQ(input->IsLeftButtonDown("Default"), c.left) << c.stick.x << "," << c.stick.y;
        EXPECT_EQ(input->IsRightButtonDown("Default"), c.right);
        EXPECT_EQ(input->IsUpButtonDown("Default"), c.up);
        EXPECT_EQ(input->IsDownButtonDown("Default"), c.down);
        EXPECT_TRUE(input->IsIntentButtonDown("Default"));
        EXPECT_EQ(input->IsUpButtonRepeating("Default"), c.up) << "the press counts as a repeat";
        // Held: no longer down, and no repeat before the delay.
        At(t + 0.1);
        EXPECT_FALSE(input->IsIntentButtonDown("Default"));
        EXPECT_FALSE(input->IsUpButtonRepeating("Default"));
        // The centred stick gets two frames: a released action is Up for one frame and None in the
        // next. The following case then begins as a fresh press.
        Harness::Set(gamepad->leftStick(), Vector2());
        At(t + 0.2);
        At(t + 0.3);
        t += 0.4;
    }
}

TEST_F(Intents, AHeldDirectionRepeats) {
    Harness::Press(keyboard->leftArrowKey());
    At(1.0);
    EXPECT_TRUE(input->IsLeftButtonRepeating("Buttons"));
    At(1.2);
    EXPECT_FALSE(input->IsLeftButtonRepeating("Buttons"));
    At(1.45);
    // At 0.46 s after the press the direction repeats, while at 0.2 s it did not. A repeat is not
    // a new press, so the Down query on the same frame is false.
    At(1.46);
    EXPECT_TRUE(input->IsLeftButtonRepeating("Buttons"));
    EXPECT_FALSE(input->IsLeftButtonDown("Buttons"));
    EXPECT_FALSE(input->IsRightButtonRepeating("Buttons"));
}

TEST_F(Intents, EachButtonOfAButtonSchemeAnswersItsOwnIntent) {
    struct Case {
        // A pointer to a member function lets the table name a key without a keyboard object. The
        // key is looked up on the fixture's keyboard inside the loop.
        KeyControl& (Keyboard::*key)();
        Answers expected;
    };
    const Case cases[] = {
        {&Keyboard::enterKey, {true, true, false, false, false, false, false}},
        {&Keyboard::escapeKey, kNone},  // the scheme has no cancel action
        {&Keyboard::leftArrowKey, {true, false, false, true, false, false, false}},
        {&Keyboard::rightArrowKey, {true, false, false, false, true, false, false}},
        {&Keyboard::upArrowKey, {true, false, false, false, false, true, false}},
        {&Keyboard::downArrowKey, {true, false, false, false, false, false, true}},
    };
    double t = 1.0;
    for (const Case& c : cases) {
        // The outer parentheses are needed because a call binds more tightly than the .* operator.
        KeyControl& key = ((*keyboard).*c.key)();
        Harness::Press(key);
        At(t);
        EXPECT_TRUE(Ask("Buttons") == c.expected) << key.name().str();
        Harness::Release(key);
        // The release gets its own frame before the next key goes down: Enter is pressed at 1.0
        // and released at 1.05, and Escape follows at 1.1. No earlier key can then colour the next
        // answer.
        At(t + 0.05);
        t += 0.1;
    }
}

TEST_F(Intents, CancelIsNoIntent) {
    Harness::Press(keyboard->escapeKey());
    At(1.0);
    EXPECT_TRUE(input->IsCancelButtonDown("Default"));
    // The general intent query covers confirm and the four directions. A caller that also wants
    // cancel must ask for it separately.
    EXPECT_FALSE(input->IsIntentButtonDown("Default"));
}

TEST_F(Intents, AnUnknownSchemeLogsAnErrorAndEveryIntentIsFalse) {
    Harness::Press(keyboard->enterKey());
    Harness::Set(gamepad->leftStick(), Vector2(1.0f, 1.0f));
    At(1.0);
    // Proves that the held inputs do produce an intent under a known scheme, so the false answers
    // below come from the unknown name and not from idle controls.
    ASSERT_TRUE(input->IsConfirmButtonDown("Default"));
    Testing::LogCapture log;
    EXPECT_TRUE(Ask("Nowhere") == kNone);
    EXPECT_TRUE(input->IsLeftButtonRepeating("Nowhere") == false);
    EXPECT_GT(log.Count(LogType::Error), 0);
    // Equal counts mean that each error names the scheme, without fixing how many errors a query
    // may log. The count is taken before the query for "default" adds more.
    EXPECT_EQ(log.Count(LogType::Error), log.CountContaining(LogType::Error, "Nowhere"));
    EXPECT_TRUE(Ask("default") == kNone) << "names compare ordinally";
}

TEST_F(Intents, GetNavigationReturnsACopyOfTheFirstMatch) {
    // The list now holds two schemes of this name, the first by axis and the second by buttons.
    // The axis result below shows that the search stops at the first.
    input->navigationSchemes.push_back(Scheme("Default", NavigationType::Buttons));
    Kelmo::NavigationScheme s = input->GetNavigation("Default");
    EXPECT_TRUE(s.isAxisNavigation());
    s.confirmAction = "Cancel";
    EXPECT_EQ(input->navigationSchemes[0].confirmAction, "Confirm");
    Testing::LogCapture log;
    // A missing name does not throw. It logs one error and returns a scheme without action names,
    // whose navigation type reads as axis.
    Kelmo::NavigationScheme empty = input->GetNavigation("Missing");
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(String::IsNullOrEmpty(empty.confirmAction));
    EXPECT_TRUE(String::IsNullOrEmpty(empty.navigateAxis));
    EXPECT_TRUE(empty.isAxisNavigation());
}

// ---------------------------------------------------------------------------
// Disable requests

TEST_F(Intents, RequestsAreCountedWithAFloorOfZero) {
    input->AddDisableRequest();
    input->AddDisableRequest();
    // Two requests less one removal leave one, so input stays disabled until the second removal
    // below.
    input->RemoveDisableRequest();
    EXPECT_TRUE(input->isDisabled());
    EXPECT_FALSE(Action("Confirm")->enabled());
    Harness::Press(keyboard->enterKey());
    At(1.0);
    EXPECT_FALSE(input->IsConfirmButtonDown("Default"));
    EXPECT_FALSE(Action("Confirm")->enabled()) << "intents do not re-enable actions";
    EXPECT_EQ(State("Confirm"), ActionState::None) << "disabled actions deliver no presses";

    input->RemoveDisableRequest();
    EXPECT_FALSE(input->isDisabled());
    EXPECT_TRUE(Action("Confirm")->enabled());
    EXPECT_TRUE(Action("Navigate")->enabled());
    // The count is already 0 and must not go to -1. If it did, the next request would only bring
    // it back to 0 and input would stay enabled.
    input->RemoveDisableRequest();
    EXPECT_EQ(input->disableRequestCount, 0);
    input->AddDisableRequest();
    EXPECT_TRUE(input->isDisabled()) << "one request after a surplus removal counts";
}

TEST_F(Intents, AControlHeldWhenARequestArrivesPassesThroughUp) {
    Harness::Press(keyboard->enterKey());
    At(1.0);
    At(1.1);
    ASSERT_EQ(State("Confirm"), ActionState::On);
    // Enter is not released anywhere in this test. Disabling the action is what ends the press, so
    // the watcher reports Up for one frame and then None.
    input->AddDisableRequest();
    At(1.2);
    EXPECT_EQ(State("Confirm"), ActionState::Up);
    EXPECT_TRUE(input->IsActionUp(Action("Confirm"))) << "queries by action are not blocked";
    At(1.3);
    EXPECT_EQ(State("Confirm"), ActionState::None);
}

TEST_F(Intents, GetActionAndQueriesByNameEnableTheirAction) {
    input->AddDisableRequest();
    EXPECT_FALSE(input->IsIntentButtonDown("Default"));
    EXPECT_FALSE(Action("Confirm")->enabled());
    // Asking by name enables the action even while a request is active, unlike the intent query
    // above. The request count is untouched, so isDisabled still holds at the end.
    EXPECT_FALSE(input->IsActionDown("Confirm"));
    EXPECT_TRUE(Action("Confirm")->enabled());
    EXPECT_EQ(input->GetAction("Cancel"), Action("Cancel"));
    EXPECT_TRUE(Action("Cancel")->enabled());
    EXPECT_TRUE(input->isDisabled());
}

TEST_F(Intents, LookupsGoThroughTheCache) {
    auto confirm = input->GetAction("Confirm");
    EXPECT_TRUE(input->actionCache.ContainsKey("Confirm"));
    EXPECT_EQ(input->GetAction("Confirm"), confirm);
    EXPECT_EQ(input->GetAction("confirm"), confirm) << "the asset looks names up ignoring case";
    // The lookup of "confirm" adds no entry of its own, so the two spellings of the name count
    // once.
    EXPECT_EQ(input->actionCache.Count(), 3) << "Confirm, Navigate and the pointers' Click";
    Harness::Set(gamepad->leftStick(), Vector2(0.25f, -0.5f));
    At(1.0);
    EXPECT_EQ(input->GetActionVector("Navigate"), Vector2(0.25f, -0.5f));
    EXPECT_TRUE(input->IsActionTriggered("Navigate"));
    Harness::Press(keyboard->spaceKey());
    At(1.1);
    // Fire is in no scheme and has no watcher, yet its value can be read, since this query does
    // not depend on watcher state.
    EXPECT_EQ(input->GetActionFloat("Fire"), 1.0f);
}

// ---------------------------------------------------------------------------
// Failures

TEST_F(Intents, AMissingActionIsAMissingKey) {
    EXPECT_THROW(input->GetAction("Jump"), KeyNotFoundException);
    EXPECT_THROW(input->IsActionDown("Jump"), KeyNotFoundException);
}

TEST_F(Intents, QueriesOnAnActionWithoutAWatcherLogAndFail) {
    // Aim exists in the asset but belongs to no scheme, so startup gave it no watcher. Passing the
    // action object fails here, whereas a name the asset lacks fails earlier, in the lookup.
    auto aim = Action("Aim");
    Testing::LogCapture log;
    EXPECT_THROW(input->IsActionDown(aim), KeyNotFoundException);
    EXPECT_THROW(input->IsActionOn(aim), KeyNotFoundException);
    EXPECT_THROW(input->IsActionUp(aim), KeyNotFoundException);
    EXPECT_THROW(input->IsActionRepeating(aim), KeyNotFoundException);
    EXPECT_THROW(input->GetActionLifetime(aim), KeyNotFoundException);
    // Five queries give five errors, so each one logs exactly once before it throws.
    EXPECT_EQ(log.Count(LogType::Error), 5);
    EXPECT_EQ(log.CountContaining(LogType::Error, "Aim"), 5);
}

TEST_F(Intents, ASchemeActionTheAssetLacksIsLoggedAtStartAndGetsNoWatcher) {
    // The running service must go first, because a second one created beside it would count as a
    // duplicate and be destroyed.
    Object::DestroyImmediate(Ref<Object>(input->gameObject()));
    input = MakeService("second");
    auto s = Scheme("Broken", NavigationType::Buttons);
    s.navigateUp = "Jump";
    // The list is replaced before the first frame, which is when the new service reads it.
    input->navigationSchemes = {s};
    Testing::LogCapture log;
    At(1.0);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.CountContaining(LogType::Error, "Jump"), 1);
    EXPECT_EQ(log.CountContaining(LogType::Error, "Broken"), 1);
    // The usual eight lose two: a button scheme does not watch Navigate, and "Jump" cannot be
    // found. Down comes after the missing action in the order and is still watched, so startup
    // carries on past the error.
    EXPECT_EQ(input->actionWatchers->Count(), 6) << "confirm, cancel, left, right, down, click";
    EXPECT_TRUE(input->actionWatchers->ContainsKey(Action("Down")));
}

// ---------------------------------------------------------------------------
// Life cycle

TEST_F(Intents, TheFirstUpdateWatchesTheSchemeActionsInOrder) {
    std::vector<std::string> names;
    for (const auto& entry : *input->actionWatchers) names.push_back(entry.Key->name().str());
    // The axis scheme adds Confirm, Cancel and Navigate. The button scheme adds the four
    // directions, its Confirm being present already, and the pointers' Click comes last.
    EXPECT_THAT(names, ::testing::ElementsAre("Confirm", "Cancel", "Navigate", "Left", "Right", "Up", "Down", "Click"));
    EXPECT_FALSE(input->startPending);
    EXPECT_EQ(KelmoInput::I, input);
}

TEST_F(Intents, ADuplicateDestroysItsOwnObjectAndTouchesNothing) {
    auto duplicateObject = GameObject::New("duplicate");
    auto duplicate = duplicateObject->AddComponent<KelmoInput>();
    // With schemes of its own the duplicate would have actions to watch if it ever started, which
    // gives the checks below something to catch.
    duplicate->navigationSchemes = input->navigationSchemes;
    EXPECT_EQ(KelmoInput::I, input);
    Testing::LogCapture log;
    Harness::Press(keyboard->enterKey());
    At(1.0);
    EXPECT_EQ(log.ErrorCount(), 0) << "the duplicate did not start processing before its destruction";
    EXPECT_FALSE(duplicateObject) << "destroyed at the end of the frame";
    EXPECT_TRUE(input->IsConfirmButtonDown("Default"));
    // One subscriber means that just the first service listens. A second set of watchers would
    // raise this to 2.
    EXPECT_EQ(Action("Confirm")->performed.Count(), 1);
    At(1.1);
    EXPECT_EQ(State("Confirm"), ActionState::On);
}

TEST_F(Intents, DestroyingTheServiceDropsItsWatchers) {
    auto confirm = Action("Confirm");
    ASSERT_EQ(confirm->performed.Count(), 1);
    Object::DestroyImmediate(Ref<Object>(input->gameObject()));
    // The fixture keeps the asset alive after the service is gone, so a subscription left behind
    // would call into a destroyed watcher on the next press.
    EXPECT_EQ(confirm->performed.Count(), 0);
    EXPECT_EQ(confirm->canceled.Count(), 0);
    EXPECT_FALSE(KelmoInput::I);
}

// Adds no SetUp of its own, so no frame has run when a test begins and the service has not yet
// created its scheme watchers.
class EarlyCalls : public Testing::KelmoInputTest {};

TEST_F(EarlyCalls, RequestsBeforeTheFirstUpdateStillCount) {
    input->AddDisableRequest();
    // The service starts in this frame with one request already counted, and it must honour that
    // count when it sets up its actions.
    At(1.0);
    EXPECT_TRUE(input->isDisabled());
    EXPECT_FALSE(Action("Confirm")->enabled()) << "the watched actions start disabled";
    Harness::Press(keyboard->enterKey());
    At(1.1);
    EXPECT_FALSE(input->IsConfirmButtonDown("Default"));
    input->RemoveDisableRequest();
    EXPECT_TRUE(Action("Confirm")->enabled());
}

TEST_F(EarlyCalls, AnActionWatchedBeforeTheFirstUpdateKeepsItsWatcher) {
    // Watches Confirm by hand with a repeat delay of 0. Startup later meets the same action in
    // both schemes and must keep this watcher, as the delay read below shows.
    input->StartProcessingAction(Action("Confirm"), 0.0f, 1.0f);
    EXPECT_FALSE(input->IsActionDown(Action("Confirm")));
    At(1.0);
    EXPECT_EQ(Watcher("Confirm").repeatDelay(), 0.0f) << "the scheme did not replace it";
    // The same total as after an ordinary start: the watcher made by hand takes Confirm's place
    // and is not an extra one.
    EXPECT_EQ(input->actionWatchers->Count(), 8);
    EXPECT_THROW(input->IsActionDown(Action("Aim")), KeyNotFoundException);
}

} // namespace
