// Focus, stepping, clicking and grid maps of the two kinds of focusable
// button group. Behaviour both kinds share runs as a typed test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "game/battle/fight/ButtonList.h"
#include "game/battle/fight/SelectionGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace ScreenTests {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Selectable;
using Engine::Vector3;

// Records the events of a group in order, with a tag per source.
struct EventLog {
    // Shared rather than owned outright: the handlers bound in Watch hold their own copy of the
    // pointer. A group can raise events after a test's local log has gone out of scope, and those
    // handlers then still write to a live vector.
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();

    // Two groups watched by one log write into the same vector, so the tags show the order of
    // events between groups as well as within one.
    template <class L>
    void Watch(L& list, const std::string& tag) {
        auto out = lines;
        list.onFocus.Add(Engine::Action<>::Handler::Bind(&list.onFocus, [out, tag] { out->push_back(tag + " focus"); }));
        list.onLoseFocus.Add(
            Engine::Action<>::Handler::Bind(&list.onLoseFocus, [out, tag] { out->push_back(tag + " lose"); }));
        list.onSelect.Add(Engine::Action<>::Handler::Bind(&list.onSelect, [out, tag] { out->push_back(tag + " select"); }));
    }
    // Empties the shared vector in place instead of swapping in a new one, because the handlers
    // keep pointing at it. Each call thus returns what happened since the previous call, and a
    // bare Take() discards the events of a setup step.
    std::vector<std::string> Take() {
        std::vector<std::string> taken = *lines;
        lines->clear();
        return taken;
    }
};

class ListFixture : public Testing::EngineTest {
protected:
    // The base fixture has to be up before objects are created. The event system is kept because
    // Selected() reads the selection from it, independently of what a group reports about itself.
    void SetUp() override {
        EngineTest::SetUp();
        events = GameObject::New<Engine::EventSystem, Engine::UIInputModule>("EventSystem")
                     ->GetComponent<Engine::EventSystem>();
    }

    // The position defaults to the origin, so buttons of the focus and stepping tests all lie on
    // one spot; the grid map tests pass real positions.
    static Ref<Engine::Button> MakeButton(const std::string& name, Vector3 at = Vector3(0.0f, 0.0f, 0.0f)) {
        Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::Button>(name);
        go->transform()->position(at);
        return go->GetComponent<Engine::Button>();
    }
    // Buttons named A, B, C... ; `kinds` marks each as usable ('.'),
    // inactive ('i') or not interactable ('n').
    static std::vector<Ref<Selectable>> MakeButtons(const std::string& kinds) {
        std::vector<Ref<Selectable>> made;
        for (size_t i = 0; i < kinds.size(); ++i) {
            Ref<Engine::Button> button = MakeButton(std::string(1, static_cast<char>('A' + i)));
            // An unusable button still takes its place in the vector, so indices in the tests
            // count it: in "i.." the first usable button is index 1.
            if (kinds[i] == 'i') button->gameObject()->SetActive(false);
            if (kinds[i] == 'n') button->interactable(false);
            made.push_back(button);
        }
        return made;
    }
    Ref<GameObject> Selected() const { return events->currentSelectedGameObject(); }

    Ref<Engine::EventSystem> events;
};

// The base class depends on L here, so typed tests reach inherited helpers through this->. Statics
// such as focusedList are reached through TypeParam, which gives each kind its own.
template <class L>
class GroupTest : public ListFixture {
protected:
    Ref<L> MakeList(const std::string& name, const std::string& kinds) {
        Ref<L> list = GameObject::New(name)->AddComponent<L>();
        // Assigns the field directly, so ReplaceFullList, with its index and focus handling, runs
        // just in the test that is about it.
        list->buttons = MakeButtons(kinds);
        return list;
    }
};

using Kinds = ::testing::Types<DM::ButtonList, DM::SelectionGroup>;
TYPED_TEST_SUITE(GroupTest, Kinds);

// Covers both halves of gaining the focus: the selection made at once, and the click that has to
// wait a frame.
TYPED_TEST(GroupTest, FocusSelectsTheFirstUsableButtonAndGuardsOneFrame) {
    auto list = this->MakeList("List", "i..");
    EventLog log;
    log.Watch(*list, "L");
    list->Focus();
    EXPECT_TRUE(list->isFocused());
    EXPECT_EQ(TypeParam::focusedList, list);
    EXPECT_TRUE(TypeParam::isAnythingFocused());
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(list->selectedButton(), list->buttons[1]);
    EXPECT_EQ(this->Selected(), list->buttons[1]->gameObject());
    // The order matters: a handler of onFocus runs before the first button is reported as
    // selected.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"L focus", "L select"}));

    // The press that gave the focus does not click in the same frame.
    int clicks = 0;
    auto button = list->buttons[1].template As<Engine::Button>();
    button->onClick().AddListener(Engine::UIEvent<>::Listener::Bind(&clicks, [&clicks] { ++clicks; }));
    EXPECT_TRUE(list->firstFrame());
    list->ClickSelectedButtonIfReady();
    EXPECT_EQ(clicks, 0);
    // One engine step ends the guard. The same call that was ignored above now reaches the button,
    // which shows that the frame, not the button, held it back.
    this->Step();
    EXPECT_FALSE(list->firstFrame());
    list->ClickSelectedButtonIfReady();
    EXPECT_EQ(clicks, 1);
}

TYPED_TEST(GroupTest, RefocusingFindsThePreviousSelectionOrResets) {
    auto list = this->MakeList("List", "...");
    // The index is set while the list has no focus, and the first Focus() has to keep it instead
    // of starting from the first usable button.
    list->selectedIndex(2);
    list->Focus();
    EXPECT_EQ(list->selectedIndex(), 2) << "the previous selection is found again";
    list->LoseFocus(false);
    // With this flag the stored index 2 is dropped on the next focus and the search starts over,
    // giving 0.
    list->resetOnFocus = true;
    list->Focus();
    EXPECT_EQ(list->selectedIndex(), 0);
}

// A step that lands outside the list at once wraps and then tests buttons: "n.." from 2 by 1 goes
// to 0, finds it unusable and walks to 1. A walk that leaves the list after passing unusable
// buttons returns the far end without testing it: "i.n" from 1 passes 2, runs off the end and
// gives 0, although 0 is inactive. Without wrap both end at the starting index.
TYPED_TEST(GroupTest, SteppingFollowsTheWalkRule) {
    struct Case {
        const char* kinds;
        int32_t from;
        int32_t direction;
        bool wrap;
        int32_t expected;
    };
    const Case cases[] = {
        {"i.n", 1, 1, true, 0},    // off the end: the far end, untested
        {"i.n", 1, 1, false, 1},   // off the end without wrap: stays
        {"..i", 0, -1, true, 1},   // wraps to the last and walks back
        {"..i", 0, -1, false, 0},  // before the start without wrap: stays
        {"n..", 2, 1, true, 1},    // wraps to 0, walks forward to the first usable
        {"...", 0, 2, true, 2},    // a longer step
        {"n.i", 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        // A new list for each case, and never focused: the next index can be asked for without the
        // focus.
        auto list = this->MakeList("List", c.kinds);
        list->wrap = c.wrap;
        list->selectedIndex(c.from);
        EXPECT_EQ(list->GetNextButtonIndex(c.direction), c.expected)
            << c.kinds << " from " << c.from << " by " << c.direction << (c.wrap ? " wrapping" : "");
    }
}

// A step of 0 gives no direction to walk in, so the current index comes back and one error is
// logged.
TYPED_TEST(GroupTest, AZeroStepLogsAndStays) {
    auto list = this->MakeList("List", "...");
    list->selectedIndex(1);
    Testing::LogCapture log;
    EXPECT_EQ(list->GetNextButtonIndex(0), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

TYPED_TEST(GroupTest, FocusClampsTheIndexFocusedOrNot) {
    auto list = this->MakeList("List", "...");
    EventLog log;
    log.Watch(*list, "L");
    // With three buttons the highest index is 2, so 5 becomes 2.
    list->Focus(5, true);
    EXPECT_EQ(list->selectedIndex(), 2) << "clamped on gaining the focus too";
    EXPECT_EQ(this->Selected(), list->buttons[2]->gameObject());
    // Throws away the events of gaining the focus, so the next check sees just those of the second
    // call.
    log.Take();
    list->Focus(5, true);
    EXPECT_TRUE(log.Take().empty()) << "already selected: no event";
    // The list already has the focus, so moving from 2 to 0 raises a select event without another
    // focus event.
    list->Focus(-4, true);
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"L select"}));
    list->Focus(-1, true);
    EXPECT_EQ(list->selectedIndex(), 0) << "-1 on a focused list changes nothing";
}

TYPED_TEST(GroupTest, FocusByButtonUsesItsIndex) {
    auto list = this->MakeList("List", "...");
    list->Focus(list->buttons[2]);
    EXPECT_EQ(list->selectedIndex(), 2);
    // The list is focused with index 2 at this point. An unknown button maps to -1, which leaves
    // the selection where it is; clamping it as -4 is clamped in the test above would have moved
    // it to 0.
    list->Focus(this->MakeButton("Stranger"));
    EXPECT_EQ(list->selectedIndex(), 2) << "a button not in the list is -1";
}

TYPED_TEST(GroupTest, ASecondGroupTakesTheFocusAfterTheFirstLosesIt) {
    auto first = this->MakeList("First", "..");
    auto second = this->MakeList("Second", "..");
    EventLog log;
    log.Watch(*first, "1");
    log.Watch(*second, "2");
    first->Focus();
    log.Take();
    // Capturing starts after the first group has its focus, so the single warning counted below
    // belongs to the takeover.
    Testing::LogCapture captured;
    second->Focus();
    // The old holder reports its loss before the new one reports its gain, so handlers that react
    // to both events never see two groups of one kind gain in a row.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"1 lose", "2 focus", "2 select"}));
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    EXPECT_EQ(TypeParam::focusedList, second);
    EXPECT_EQ(captured.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(captured.ErrorCount(), 0) << "a logged error would stop the game";
}

TYPED_TEST(GroupTest, EmptyOrUnusableListsCannotTakeTheFocus) {
    auto empty = this->MakeList("Empty", "");
    Testing::LogCapture log;
    // With no button to select, the call logs an error and returns with the focus not taken.
    empty->Focus();
    EXPECT_FALSE(empty->isFocused());
    EXPECT_EQ(log.ErrorCount(), 1);

    // Nothing usable and no wrap: logged, and nothing is selected.
    auto dead = this->MakeList("Dead", "in");
    // Wrap has to be off: a wrapping walk may return the far end without testing it, and an
    // unusable button could then be selected.
    dead->wrap = false;
    dead->resetOnFocus = true;
    // Drops the error of the empty list, so the count below is that of this list alone.
    log.Clear();
    dead->Focus();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(dead->selectedIndex(), -1);
    EXPECT_FALSE(dead->selectedButton());
    EXPECT_FALSE(this->Selected());
    dead->ClickSelectedButton();  // nothing to click
}

TYPED_TEST(GroupTest, ClickingDropsTheFocusBeforeTheButtonRuns) {
    auto list = this->MakeList("List", "..");
    list->Focus();
    auto button = list->buttons[0].template As<Engine::Button>();
    // Starts as true, so reading false afterwards proves both that the listener ran and that the
    // focus was already gone by then.
    bool focusedDuringClick = true;
    Ref<TypeParam> seen = list;
    button->onClick().AddListener(Engine::UIEvent<>::Listener::Bind(
        &focusedDuringClick, [&focusedDuringClick, seen] { focusedDuringClick = seen->isFocused(); }));
    // Unlike ClickSelectedButtonIfReady, this call has no first-frame guard: it clicks in the same
    // frame as the Focus() above.
    list->ClickSelectedButton();
    EXPECT_FALSE(focusedDuringClick);
    EXPECT_FALSE(TypeParam::isAnythingFocused());

    // Kept focus when asked; an unfocused list clicks nothing.
    list->loseFocusOnClick = false;
    list->Focus();
    // The flag starts at the opposite of the expected value again: it turns true only if the
    // listener runs while the list is still focused.
    focusedDuringClick = false;
    list->ClickSelectedButton();
    EXPECT_TRUE(focusedDuringClick);
    list->LoseFocus(false);
    // Here the listener would write false, since the list is unfocused. The flag staying true
    // therefore shows that the listener did not run.
    focusedDuringClick = true;
    list->ClickSelectedButton();
    EXPECT_TRUE(focusedDuringClick) << "not clicked";
}

TYPED_TEST(GroupTest, ReplacingTheButtonsOfAFocusedList) {
    auto list = this->MakeList("List", "...");
    // Index 2 does not exist in the two-button replacement, so it is pulled back to 1 while the
    // focus stays.
    list->Focus(2, true);
    list->ReplaceFullList(this->MakeButtons(".."));
    EXPECT_TRUE(list->isFocused());
    EXPECT_EQ(list->selectedIndex(), 1);

    EventLog log;
    log.Watch(*list, "L");
    // An empty list cannot hold the focus, so it is given up with its event. The index clamps from
    // 1 to the last index of an empty list, which is 0 - 1 = -1.
    list->ReplaceFullList({});
    EXPECT_FALSE(list->isFocused());
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"L lose"}));

    list->ReplaceFullList(this->MakeButtons("."));
    list->Focus();
    // The range for an empty list is 0 to -1, so the order of the two bounds shows. An index of 1
    // is not below 0 but above -1, and becomes -1; an index of -1 is below 0 and becomes 0, with
    // the upper bound not applied afterwards.
    list->selectedIndex(-1);
    list->ReplaceFullList({});
    EXPECT_EQ(list->selectedIndex(), 0) << "a negative index clamps to 0 first";
}

TYPED_TEST(GroupTest, DisablingDropsTheFocusWithEvents) {
    auto list = this->MakeList("List", "..");
    list->Focus();
    // Attached after the focus was gained, so the log holds nothing but what disabling the
    // component causes.
    EventLog log;
    log.Watch(*list, "L");
    list->enabled(false);
    EXPECT_FALSE(list->isFocused());
    EXPECT_FALSE(TypeParam::isAnythingFocused());
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"L lose"}));
}

// The index given to SelectButton has to be in range already: with two buttons, 2 and -1 both
// throw, whereas Focus clamps a large index.
TYPED_TEST(GroupTest, SelectingOutsideTheListIsRefused) {
    auto list = this->MakeList("List", "..");
    EXPECT_THROW(list->SelectButton(2, true, true), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list->SelectButton(-1, true, true), Engine::ArgumentOutOfRangeException);
}

TEST_F(ListFixture, TheTwoKindsKeepSeparateFocusSlots) {
    auto list = GameObject::New("List")->AddComponent<DM::ButtonList>();
    list->buttons = MakeButtons(".");
    auto group = GameObject::New("Group")->AddComponent<DM::SelectionGroup>();
    group->buttons = MakeButtons(".");
    list->Focus();
    // Were the slot shared between the kinds, this call would take the focus from the list, as a
    // second group of the same kind does.
    group->Focus();
    EXPECT_TRUE(list->isFocused());
    EXPECT_TRUE(group->isFocused());
    // Clears the slot of this kind alone; the group keeps its focus until its own LoseFocusAll is
    // called.
    DM::ButtonList::LoseFocusAll();
    EXPECT_FALSE(DM::ButtonList::isAnythingFocused());
    EXPECT_TRUE(DM::SelectionGroup::isAnythingFocused());
    DM::SelectionGroup::LoseFocusAll();
    EXPECT_FALSE(group->isFocused());
}

TEST_F(ListFixture, OnlyTheButtonListClearsTheSelectionAndLogs) {
    auto list = GameObject::New("List")->AddComponent<DM::ButtonList>();
    list->buttons = MakeButtons("..");
    auto group = GameObject::New("Group")->AddComponent<DM::SelectionGroup>();
    group->buttons = MakeButtons("..");

    Testing::LogCapture log;
    group->Focus();
    // The same argument that makes the button list deselect its button has no such effect on a
    // group.
    group->LoseFocus(true);
    EXPECT_EQ(Selected(), group->buttons[0]->gameObject()) << "the group leaves the selection alone";
    EXPECT_TRUE(log.empty());

    list->Focus();
    // The list logs one line on gaining the focus and one on losing it. The capture is not cleared
    // in between, so the later count is 2.
    EXPECT_EQ(log.Count(Engine::LogType::Log), 1);
    EXPECT_TRUE(log.Contains("[UI]"));
    list->LoseFocus(true);
    EXPECT_FALSE(Selected()) << "the list's own button is deselected";
    EXPECT_EQ(log.Count(Engine::LogType::Log), 2);

    // A selection that is not one of its buttons stays.
    list->Focus();
    Ref<Engine::Button> other = MakeButton("Other");
    // Moves the event system's selection without going through the list. Losing the focus must
    // then not clear it, or the list would wipe a selection made elsewhere.
    other->Select();
    list->LoseFocus(true);
    EXPECT_EQ(Selected(), other->gameObject());
}

TEST_F(ListFixture, TheIntentionButtonNeverFocusesThePendingList) {
    auto list = GameObject::New("List")->AddComponent<DM::ButtonList>();
    list->buttons = MakeButtons(".");
    DM::ButtonList::pendingFocusList = list;
    // Frames pass with the pending list set and no call to Focus(), so any focus gained here would
    // have come from the per-frame update.
    Step(2);
    EXPECT_FALSE(list->isFocused());
    // The field is static and would carry this list over into the tests that follow.
    DM::ButtonList::pendingFocusList.reset();
}

// ---------------------------------------------------------------- grid map

class GridMapTest : public ListFixture {
protected:
    Ref<DM::ButtonList> Grid(const std::vector<Vector3>& at) {
        auto list = GameObject::New("Grid")->AddComponent<DM::ButtonList>();
        // Added in order of position, so the index of a position in the argument is also the
        // button's index in navigationMaps.
        for (size_t i = 0; i < at.size(); ++i) list->buttons.push_back(MakeButton("B" + std::to_string(i), at[i]));
        return list;
    }
};

TEST_F(GridMapTest, NeighboursInTheSameRowOrColumnComeFirst) {
    // Seen from the first button, the second is 2 along and 0.1 across to the right, the third 1
    // along and 3 across. The smaller offset across wins, so the neighbour is the second although
    // the third is nearer along. Upwards, the third wins with 1 across against 2.
    auto list = Grid({{0, 0, 0}, {2, 0.1f, 0}, {1, 3, 0}});
    list->BuildGridMap();
    ASSERT_EQ(list->navigationMaps.size(), 3u);
    const DM::NavigationMap& first = list->navigationMaps[0];
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.right.index, 1);
    EXPECT_FLOAT_EQ(first.right.across, 0.1f);
    EXPECT_FLOAT_EQ(first.right.along, 2.0f);
    EXPECT_EQ(first.up.index, 2);
    EXPECT_EQ(first.left.index, -1);
    EXPECT_EQ(first.down.index, -1);
    // One button can be two neighbours of another: the first is left of and below the second.
    EXPECT_EQ(list->navigationMaps[1].left.index, 0);
    EXPECT_EQ(list->navigationMaps[1].down.index, 0);
}

TEST_F(GridMapTest, ApproximatelyEqualOffsetsGoToTheNearest) {
    // Both candidates sit exactly on the row; the nearer wins whatever the order.
    auto list = Grid({{0, 0, 0}, {5, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    Testing::LogCapture log;
    list->BuildGridMap();
    // Buttons 1, 2 and 3 are all 0 across, so the distance along decides: 2 beats 5. Buttons 2 and
    // 3 tie fully and the one met first stays.
    EXPECT_EQ(list->navigationMaps[0].right.index, 2) << "nearer, and first of the full tie";
    EXPECT_EQ(log.ErrorCount(), 2) << "the two buttons on one spot, once from each side";
}

TEST_F(GridMapTest, InactiveButtonsAreLeftOut) {
    auto list = Grid({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    list->buttons[1]->gameObject()->SetActive(false);
    list->BuildGridMap();
    // With button 1 skipped, the nearest to the right is the one at 3. The map still has an entry
    // for the inactive button, so indices into the map and the list stay aligned.
    EXPECT_EQ(list->navigationMaps[0].right.index, 2);
    EXPECT_EQ(list->navigationMaps[1].left.index, -1) << "an inactive button gets no neighbours";
}

TEST(DirDataTest, CloserMeansLessAcrossThenLessAlong) {
    DM::DirData dir;
    EXPECT_TRUE(dir.IsCloser(1e30f, 1e30f)) << "anything beats a fresh entry";
    dir.index = 3;
    dir.along = 4.0f;
    dir.across = 1.0f;
    // The arguments are along, then across. Less across wins outright: 0.5 beats 1 even though 9
    // along is farther than 4; the next line shows that less along cannot make up for more across.
    EXPECT_TRUE(dir.IsCloser(9.0f, 0.5f));
    EXPECT_FALSE(dir.IsCloser(1.0f, 2.0f));
    // The offset across is a hair larger than the stored 1, but counts as equal, so the distance
    // along decides: 3 beats 4.
    EXPECT_TRUE(dir.IsCloser(3.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(dir.IsCloser(4.0f, 1.0f)) << "a full tie keeps the stored one";
    // Clearing resets the index to -1, and the large stored-versus-new distances no longer matter:
    // any candidate wins again.
    dir.Clear();
    EXPECT_EQ(dir.index, -1);
    EXPECT_TRUE(dir.IsCloser(1e30f, 1e30f));
}

} // namespace
} // namespace ScreenTests
