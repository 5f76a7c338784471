// Focus groups: pending focus by priority, taking and losing the focus, the
// ordered list and its stepping, selection behaviours, confirm and cancel.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using Testing::Counter;
using Testing::OurErrors;

// Adds nothing to the base fixture but gives these tests their name. The group, row and key
// helpers come from UiTest.
class FocusGroup : public Testing::UiTest {};

TEST_F(FocusGroup, OnlyTheHighestPendingGroupTakesTheFocusOnAPress) {
    auto low = MakeGroup("low");
    Row(low, 2);
    auto high = MakeGroup("high");
    Row(high, 2);
    // The lower priority is registered first, so the order of registration would pick the wrong
    // group if priority were ignored.
    Group::RegisterPendingFocus(low, 0);
    Group::RegisterPendingFocus(high, 999999);
    Step(3);
    EXPECT_FALSE(Group::IsAnythingFocused(Group::DefaultContext)) << "focus waits for a press";
    EXPECT_TRUE(Group::IsAnythingPendingFocus(Group::DefaultContext));
    Tap(keyboard->enterKey());
    EXPECT_TRUE(high->isFocused());
    EXPECT_FALSE(low->isFocused());

    // Once the high group is gone, the low one is next.
    Object::Destroy(Ref<Object>(high->gameObject()));
    // Destruction completes with the frame, so the queries have to wait for this step.
    Step();
    EXPECT_FALSE(Group::IsAnythingFocused(Group::DefaultContext));
    // An arrow brings the focus just as enter did.
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(low->isFocused());
    // The low group still counts as pending after it has taken the focus: gaining the focus does
    // not remove its entry.
    EXPECT_EQ(Group::GetPendingFocusDictionary(Group::DefaultContext).Count(), 1) << "the destroyed entry is dropped";
}

TEST_F(FocusGroup, PendingFocusRulesForPriorities) {
    auto a = MakeGroup("a");
    auto b = MakeGroup("b");
    const String ctx = Group::DefaultContext;
    // Negative priorities never take the focus.
    Group::RegisterPendingFocus(a, -5);
    // The entry exists, but -5 keeps it from being offered. Group b at 0 then qualifies, so zero
    // is still eligible.
    EXPECT_FALSE(Group::GetPendingFocusGroup(ctx));
    Group::RegisterPendingFocus(b, 0);
    EXPECT_EQ(Group::GetPendingFocusGroup(ctx), b);
    // A minimum priority blocks lower groups until it is lowered again.
    Group::SetMinimumFocusPriority(99999, ctx);
    // 0 is below 99999, so b is held back although its entry remains. Lowering the minimum makes
    // it available again without another registration.
    EXPECT_FALSE(Group::GetPendingFocusGroup(ctx));
    EXPECT_FALSE(Group::IsAnythingFocusedOrPending(ctx));
    Group::SetMinimumFocusPriority(std::numeric_limits<int32_t>::min(), ctx);
    EXPECT_EQ(Group::GetPendingFocusGroup(ctx), b);
    // A context that was never given a minimum reports the lowest integer, so it blocks nothing.
    EXPECT_EQ(Group::GetMinimumFocusPriority("fresh context"), std::numeric_limits<int32_t>::min());
}

TEST_F(FocusGroup, RegisteringUnderAHeldPriorityLogsAnErrorAndReplaces) {
    auto a = MakeGroup("a");
    auto b = MakeGroup("b");
    Group::RegisterPendingFocus(a, 0);
    // Capturing starts after the first registration, so the counts cover just the clashes.
    Testing::LogCapture log;
    Group::RegisterPendingFocus(a, 0);
    EXPECT_EQ(OurErrors(log), 1) << "even the same group";
    // The error does not stop the call: b takes over priority 0 and a loses its entry.
    Group::RegisterPendingFocus(b, 0);
    EXPECT_EQ(OurErrors(log), 2);
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(b));
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(a));
}

TEST_F(FocusGroup, UnregisterRemovesOnlyASingleEntry) {
    auto a = MakeGroup("a");
    Testing::LogCapture log;
    Group::UnregisterPendingFocus(a);  // never registered: nothing, silently
    EXPECT_TRUE(log.empty());
    Group::RegisterPendingFocus(a, 1);
    // A different priority makes a second entry for the same group instead of moving the first.
    Group::RegisterPendingFocus(a, 2);
    // With entries at 1 and 2 the call cannot tell which one is meant and leaves both. A group
    // should therefore hold one entry if it is to be unregistered this way.
    Group::UnregisterPendingFocus(a);
    EXPECT_EQ(Group::GetPendingFocusDictionary(Group::DefaultContext).Count(), 2) << "two entries: none removed";
    auto b = MakeGroup("b");
    Group::RegisterPendingFocus(b, 3);
    Group::UnregisterPendingFocus(b);
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(b));
}

TEST_F(FocusGroup, FocusingASecondGroupStealsTheFocusWithoutTellingTheFirst) {
    auto first = MakeGroup("first");
    Row(first, 2);
    auto second = MakeGroup("second");
    Row(second, 2);
    auto lost = std::make_shared<Counter>();
    first->onLoseFocus += {lost, &Counter::Hit};
    first->Focus();
    Testing::LogCapture log;
    // The steal logs one error and moves the focus, but onLoseFocus of the first group is not
    // raised. Clean-up that hangs on that callback needs an explicit LoseFocus before another
    // group is focused.
    second->Focus();
    EXPECT_EQ(OurErrors(log), 1);
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(first->isFocused());
    EXPECT_EQ(lost->count, 0);
}

TEST_F(FocusGroup, CallbacksComeInTheirOrder) {
    auto group = MakeGroup("g");
    Row(group, 3);
    std::vector<std::string> order;
    group->onFocus += Action<>::Handler::Bind(&order, [&] {
        // Records the state seen from inside the callback: the group is already registered as
        // focused when onFocus runs.
        order.push_back(std::string("focus:") + (Group::GetFocusedGroup(Group::DefaultContext) == group ? "registered" : "not"));
    });
    group->onSelect += Action<>::Handler::Bind(&group, [&] { order.push_back("select"); });
    group->onLoseFocus += Action<>::Handler::Bind(&keyboard, [&] {
        // When onLoseFocus runs the registration is already cleared, so a handler sees a context
        // without a focused group.
        order.push_back(std::string("lose:") + (Group::IsAnythingFocused(Group::DefaultContext) ? "still" : "cleared"));
    });
    group->onCancel += Action<>::Handler::Bind(&input, [&] { order.push_back("cancel"); });
    Step();
    group->Focus();
    // Lets the focusing frame pass before the key press, so escape is handled as a new press. It
    // first takes the focus away and then raises cancel.
    Step();
    Tap(keyboard->escapeKey());
    EXPECT_EQ(order, (std::vector<std::string>{"focus:registered", "select", "lose:cleared", "cancel"}));
}

TEST_F(FocusGroup, ThePressThatBroughtTheFocusIsNotHandledAgain) {
    auto group = MakeGroup("g");
    // With switching off allowed, the group can start with no toggle on. Keeping toggles on after
    // the focus is lost lets the final check see what the confirm did.
    group->allowSwitchOff(true);
    group->togglesOffOnLoseFocus = false;
    auto buttons = Row(group, 2);
    auto confirmed = std::make_shared<Counter>();
    group->onConfirm += {confirmed, &Counter::Hit};
    Group::RegisterPendingFocus(group, 0);
    Step();
    // This press spends itself on taking the focus. Without that rule the same enter would also
    // confirm the first button before the player had chosen anything.
    Harness::Press(keyboard->enterKey());
    Step();
    EXPECT_TRUE(group->isFocused());
    EXPECT_EQ(confirmed->count, 0);
    EXPECT_FALSE(buttons[0]->isOn());
    // The key must be released before it can count as pressed again; the next tap is then an
    // ordinary confirm.
    Harness::Release(keyboard->enterKey());
    Step();
    Tap(keyboard->enterKey());
    EXPECT_EQ(confirmed->count, 1);
    EXPECT_TRUE(buttons[0]->isOn());
    EXPECT_FALSE(group->isFocused()) << "loses the focus on confirm";
}

TEST_F(FocusGroup, RefocusStartsAtTheRememberedToggleOrTheNextValidOne) {
    auto group = MakeGroup("g");
    // Keeps the index when the focus goes. With the reset left on, the group would start again at
    // the first toggle.
    group->resetSelectionOnLoseFocus = false;
    auto buttons = Row(group, 4);
    Step();
    group->Focus(Ref<Toggle>(buttons[2]));
    group->LoseFocus();
    group->Focus();
    EXPECT_EQ(Selected(group), buttons[2]);
    group->LoseFocus();
    // The remembered toggle at 2 is no longer valid, so focusing searches forward and lands on 3.
    buttons[2]->interactable(false);
    group->Focus();
    EXPECT_EQ(Selected(group), buttons[3]);
}

TEST_F(FocusGroup, ListsAreOrderedByScreenPosition) {
    auto row = MakeGroup("row", Group::Axis::Horizontal);
    // The buttons are added out of order, so creation order cannot pass for sorting. A row sorts
    // by rising x (-50, 100, 300), a column from the top down (200, then -100).
    auto right = AddButton(row, "right", 300, 0);
    auto left = AddButton(row, "left", -50, 0);
    auto mid = AddButton(row, "mid", 100, 0);
    auto column = MakeGroup("column", Group::Axis::Vertical);
    auto bottom = AddButton(column, "bottom", 0, -100);
    auto top = AddButton(column, "top", 0, 200);
    Step();
    row->BuildSortedToggleList();
    column->BuildSortedToggleList();
    EXPECT_EQ(row->sortedToggles->items(), (std::vector<Ref<Toggle>>{left, mid, right}));
    EXPECT_EQ(column->sortedToggles->items(), (std::vector<Ref<Toggle>>{top, bottom}));
}

TEST_F(FocusGroup, RebuildingKeepsTheSelectedToggleNotItsIndex) {
    auto row = MakeGroup("row");
    auto buttons = Row(row, 3);
    Step();
    row->Focus(Ref<Toggle>(buttons[1]));
    // Moves the selected button past the others, so its place goes from 1 to 2. The rebuild must
    // look the toggle up again, or index 1 would now mean a different button.
    buttons[1]->transform()->position(Vector3(500, 0, 0));
    row->BuildSortedToggleList();
    EXPECT_EQ(row->selectedIndex, 2);
    EXPECT_EQ(Selected(row), buttons[1]);
}

TEST_F(FocusGroup, SteppingSkipsInvalidTogglesAndWrapsAsConfigured) {
    struct Case {
        const char* what;
        int from;
        int direction;
        // The group's setting and the call's argument must both be true for a step to wrap. From 3
        // going forward, 4 is invalid: with both the result is 0, with either one missing it stays
        // 3.
        bool wrapAround;
        bool wrap;
        int expected;
    };
    // Toggles 0..4; 1 and 4 are not valid.
    const Case cases[] = {
        {"forward past an invalid toggle", 0, +1, true, true, 2},
        {"back past an invalid toggle", 2, -1, true, true, 0},
        {"wrap from the last valid to the far end", 3, +1, true, true, 0},
        {"no wrap without the argument", 3, +1, true, false, 3},
        {"no wrap without the setting", 3, +1, false, true, 3},
        {"back from the first wraps to the last position", 0, -1, true, true, 3},
        {"a wrapped end is final even when invalid", 3, +1, true, false, 3},
    };
    auto group = MakeGroup("g");
    auto buttons = Row(group, 5);
    // Uses both ways to be invalid: toggle 1 cannot be interacted with, toggle 4 sits on an
    // inactive object.
    buttons[1]->interactable(false);
    buttons[4]->gameObject()->SetActive(false);
    Step();
    group->BuildSortedToggleList();
    for (const Case& c : cases) {
        group->wrapAround = c.wrapAround;
        // Each case writes its own start, so the rows do not depend on one another or on a real
        // selection.
        group->selectedIndex = c.from;
        EXPECT_EQ(group->GetNextToggleIndex(c.direction, c.wrap), c.expected) << c.what;
    }
}

TEST_F(FocusGroup, ValidityNeedsInteractionOrANavigableButtonAndAnActiveObject) {
    auto group = MakeGroup("g");
    auto buttons = Row(group, 3);
    buttons[0]->interactable(false);
    buttons[1]->interactable(false);
    // This flag makes up for missing interaction, so the button can be reached though not switched
    // on.
    buttons[1]->navigableWhenNotInteractable = true;
    Step();
    EXPECT_FALSE(group->IsValidToggle(Ref<Toggle>(buttons[0])));
    EXPECT_TRUE(group->IsValidToggle(Ref<Toggle>(buttons[1])));
    EXPECT_TRUE(group->IsValidToggle(Ref<Toggle>(buttons[2])));
    buttons[2]->gameObject()->SetActive(false);
    // Activity is a condition of its own: being interactable does not make up for an inactive
    // object.
    EXPECT_FALSE(group->IsValidToggle(Ref<Toggle>(buttons[2]))) << "interactable but inactive";
}

TEST_F(FocusGroup, ToggleOnSelectSwitchesOnByMovingToggleOnConfirmOnlyByConfirm) {
    auto onSelect = MakeGroup("select");
    onSelect->toggleBehavior = Group::ToggleBehavior::ToggleOnSelect;
    auto a = Row(onSelect, 2);
    Step();
    onSelect->Focus();
    // Focusing selects the first toggle, and in this mode that selection alone switches it on,
    // before any key is pressed.
    EXPECT_TRUE(a[0]->isOn());
    Step();
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(a[1]->isOn());
    // Gives the focus up properly before the second group takes it, which would otherwise be a
    // steal.
    onSelect->LoseFocus();

    auto onConfirm = MakeGroup("confirm");
    // Lets the group keep the focus across several confirms, so the keys that follow still reach
    // it.
    onConfirm->loseFocusOnConfirm = false;
    auto b = Row(onConfirm, 2, 500);
    b[1]->interactable(false);
    b[1]->navigableWhenNotInteractable = true;
    Step();
    onConfirm->Focus();
    Step();
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(onConfirm), b[1]);
    EXPECT_FALSE(b[1]->isOn());
    // The toggle can be selected because it is navigable, but a confirm respects its missing
    // interaction and leaves it off.
    Tap(keyboard->enterKey());
    EXPECT_FALSE(b[1]->isOn()) << "a toggle that is not interactable is not switched on";
    Tap(keyboard->leftArrowKey());
    Tap(keyboard->enterKey());
    EXPECT_TRUE(b[0]->isOn());
}

TEST_F(FocusGroup, DisableRequestsSilenceEveryGroup) {
    auto waiting = MakeGroup("waiting");
    Row(waiting, 2);
    Group::RegisterPendingFocus(waiting, 0);
    // The group stays registered while input is disabled. The press is not stored either: after
    // the request is removed, a fresh one is needed.
    input->AddDisableRequest();
    Step();
    Tap(keyboard->enterKey());
    EXPECT_FALSE(waiting->isFocused());
    input->RemoveDisableRequest();
    Step();
    Tap(keyboard->enterKey());
    // Stops the test here on failure, since the checks below mean nothing without the focus.
    ASSERT_TRUE(waiting->isFocused());
    input->AddDisableRequest();
    // If either key got through, the arrow would move the index to 1 or escape would drop the
    // focus.
    Tap(keyboard->rightArrowKey());
    Tap(keyboard->escapeKey());
    EXPECT_TRUE(waiting->isFocused());
    EXPECT_EQ(waiting->selectedIndex, 0);
}

TEST_F(FocusGroup, LosingTheFocusClearsTheSelectionAndSwitchesTogglesOff) {
    auto group = MakeGroup("g");
    // Needed for the last toggle to go off, because a group that forbids switching off keeps one
    // on.
    group->allowSwitchOff(true);
    auto buttons = Row(group, 3);
    Step();
    group->Focus(Ref<Toggle>(buttons[2]));
    buttons[2]->isOn(true);
    // The event system's selection follows the group's. Losing the focus clears it too, so no
    // other component keeps treating the button as selected.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), buttons[2]->gameObject());
    group->LoseFocus();
    EXPECT_FALSE(EventSystem::current()->currentSelectedGameObject());
    EXPECT_FALSE(buttons[2]->isOn());
    // With the default settings the index goes from 2 back to 0, so the next focus starts at the
    // beginning.
    EXPECT_EQ(group->selectedIndex, 0);
}

TEST_F(FocusGroup, FocusOnEnableTakesTheFocusOnceAfterEachEnabling) {
    auto group = MakeGroup("g");
    group->focusOnEnable = true;
    Row(group, 2);
    // No key is pressed: enabling alone brings the focus, within two frames.
    Step(2);
    EXPECT_TRUE(group->isFocused());
    group->LoseFocus();
    Step(3);
    EXPECT_FALSE(group->isFocused()) << "once per enabling";
    // Switching the object off and on arms the group again. Merely losing the focus does not, so a
    // group that was left stays left.
    group->gameObject()->SetActive(false);
    group->gameObject()->SetActive(true);
    Step(2);
    EXPECT_TRUE(group->isFocused());
}

TEST_F(FocusGroup, FocusWithNoValidToggleLogsAndIndexesNothing) {
    auto group = MakeGroup("empty");
    Step();
    Testing::LogCapture log;
    // The group has no buttons, yet it takes the focus and logs one error. Code that reads the
    // selected toggle of a focused group must therefore expect an empty reference.
    group->Focus();
    EXPECT_EQ(OurErrors(log), 1);
    EXPECT_TRUE(group->isFocused());
    EXPECT_FALSE(Selected(group));
}

TEST_F(FocusGroup, SelectingAToggleOutsideTheGroupLogsAnError) {
    auto group = MakeGroup("g");
    Row(group, 2);
    auto other = MakeGroup("other");
    auto stranger = AddButton(other, "stranger", 0, 900);
    Step();
    group->Focus();
    Testing::LogCapture log;
    // The toggle belongs to another group, so it has no index here. The call logs one error and
    // keeps the earlier selection at 0.
    group->SelectToggle(Ref<Toggle>(stranger));
    EXPECT_EQ(OurErrors(log), 1);
    EXPECT_EQ(group->selectedIndex, 0);
}

} // namespace
