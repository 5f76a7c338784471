// Directional movement of a focused group: along its list, out to neighbour
// groups, along explicit links, and over a grid.
#include <gtest/gtest.h>

#include "engine/ui/Navigation.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using Testing::Counter;
using Testing::OurErrors;

// Drives focused groups with simulated arrow keys and checks where the selection and the focus end
// up. Most tests build groups at chosen positions, link them, focus a start button, let a frame
// pass and then press keys and read the selected toggle. The list tests follow one axis, its
// wrapping, links to other groups and links between single buttons; the grid tests rely on
// positions, from which the group works out a neighbour for each direction. Groups have to be
// built and focused before the key goes down, and the focus has to be given up before another
// group is focused by hand. The last test checks the comparison behind the grid's choice without
// any scene.
class ListNavigation : public Testing::UiTest {
protected:
    // Focuses the group at `start` and lets the focusing frame pass.
    void FocusAt(const Ref<Group>& group, const Ref<Button>& start) {
        // Lets the new buttons live through a frame before the focus arrives; the step after it
        // keeps the test's key press out of the focusing frame.
        Step();
        group->Focus(Ref<Toggle>(start));
        Step();
    }
};

TEST_F(ListNavigation, AFreshPressWrapsAHeldDirectionStopsAtTheEnd) {
    auto row = MakeGroup("row");
    auto b = Row(row, 3);
    FocusAt(row, b[0]);
    // 60 frames at 1/64 s are about 0.94 s. The press moves from b[0] to b[1], a repeat moves on
    // to b[2], and the repeats after that must not wrap.
    Hold(keyboard->rightArrowKey(), 60);
    EXPECT_EQ(Selected(row), b[2]) << "held: moves on repeats, stops at the end";
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(row), b[0]) << "a fresh press wraps";
    Tap(keyboard->leftArrowKey());
    EXPECT_EQ(Selected(row), b[2]);
}

TEST_F(ListNavigation, ANeighbourGroupWinsOverWrapping) {
    auto row = MakeGroup("row");
    auto b = Row(row, 2);
    auto next = MakeGroup("next");
    // The last argument is y, so this row lies 300 above the first one. The link decides where the
    // press goes, not the position.
    auto n = Row(next, 2, 300);
    row->navigation.right = next;
    // b[1] is the last button, so without the link a fresh press to the right would wrap to b[0].
    FocusAt(row, b[1]);
    // Capturing starts after the first focus, so only errors from the handover between the groups
    // are counted.
    Testing::LogCapture log;
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(next->isFocused());
    EXPECT_FALSE(row->isFocused());
    EXPECT_EQ(Selected(next), n[0]);
    EXPECT_EQ(OurErrors(log), 0) << "the old group lets go before the new one takes the focus";
}

TEST_F(ListNavigation, SkippedNeighboursAreWalkedPastAndAnEmptyChainKeepsTheFocus) {
    auto row = MakeGroup("row");
    auto b = Row(row, 2);
    auto off = MakeGroup("off");
    Row(off, 1, 300);
    // Two kinds of group are passed over: this one has a button but is inactive, the next one is
    // active but has no buttons. The walk goes off, empty, far and uses each skipped group's own
    // right link.
    off->gameObject()->SetActive(false);
    auto empty = MakeGroup("empty");
    auto far = MakeGroup("far");
    auto f = Row(far, 1, 600);
    row->navigation.right = off;
    off->navigation.right = empty;
    empty->navigation.right = far;
    FocusAt(row, b[1]);
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(far->isFocused());
    EXPECT_EQ(Selected(far), f[0]);

    // Without the last link the chain ends in nothing: the list wraps instead.
    far->LoseFocus();
    // The walk now runs through off and empty and finds no group to focus, so the press falls back
    // to wrapping from b[1] to b[0].
    empty->navigation.right = {};
    FocusAt(row, b[1]);
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(row->isFocused());
    EXPECT_EQ(Selected(row), b[0]);
}

TEST_F(ListNavigation, LinksThatLoopThroughSkippedGroupsEndTheWalk) {
    auto row = MakeGroup("row");
    auto b = Row(row, 2);
    auto x = MakeGroup("x");
    auto y = MakeGroup("y");
    // Neither x nor y has a button, so both are skipped and the walk goes row, x, y and back to x.
    // It has to notice the loop, or the update would never return.
    x->navigation.right = y;
    y->navigation.right = x;
    row->navigation.right = x;
    FocusAt(row, b[1]);
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(row->isFocused());
}

TEST_F(ListNavigation, OffAxisPressesFollowTheirLinkAndAlwaysRaiseTheirCallback) {
    // In a vertical group left and right are off the axis: they do not move along the list, only
    // raise the callback and follow a link.
    auto column = MakeGroup("column", Group::Axis::Vertical);
    auto c = Row(column, 1);
    AddButton(column, "lower", 0, -100);
    auto left = std::make_shared<Counter>();
    column->onNavigateLeft += {left, &Counter::Hit};
    FocusAt(column, c[0]);
    Tap(keyboard->leftArrowKey());
    EXPECT_EQ(left->count, 1) << "raised without a link";
    EXPECT_TRUE(column->isFocused());

    auto side = MakeGroup("side");
    auto s = Row(side, 1, 900);
    column->navigation.left = side;
    // Gives the new side group and its button a frame before the key press sends the focus there.
    Step();
    Tap(keyboard->leftArrowKey());
    EXPECT_TRUE(side->isFocused());
    // The second hit shows that the callback is also raised when the link takes the focus away.
    EXPECT_EQ(left->count, 2);
    EXPECT_EQ(Selected(side), s[0]);
}

TEST_F(ListNavigation, ForwardWinsWhenBothDirectionsArePressed) {
    auto column = MakeGroup("column", Group::Axis::Vertical);
    auto top = AddButton(column, "top", 0, 100);
    auto middle = AddButton(column, "middle", 0, 0);
    AddButton(column, "bottom", 0, -100);
    FocusAt(column, middle);
    // Both keys go down before the single step, so one update sees them together. From index 1, up
    // alone would give 0; the expected 2 shows that down, the forward direction of a vertical
    // list, wins.
    Harness::Press(keyboard->upArrowKey());
    Harness::Press(keyboard->downArrowKey());
    Step();
    EXPECT_EQ(column->selectedIndex, 2);
    // The button is needed only as a place in the list; the cast keeps the compiler from warning
    // about the unused variable.
    static_cast<void>(top);
}

TEST_F(ListNavigation, ExplicitLinksPassOverInactiveTogglesOfThisGroup) {
    auto row = MakeGroup("row");
    auto b = Row(row, 4);
    Navigation nav;
    nav.mode(Navigation::Mode::Explicit);
    // The chain is b[0] to b[2] to b[3]. As b[2] is inactive, its own right link is followed, and
    // b[1], the next in list order, is not chosen.
    nav.selectOnRight(Ref<Selectable>(b[2]));
    b[0]->navigation(nav);
    Navigation hop;
    hop.mode(Navigation::Mode::Explicit);
    hop.selectOnRight(Ref<Selectable>(b[3]));
    b[2]->navigation(hop);
    b[2]->gameObject()->SetActive(false);
    FocusAt(row, b[0]);
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(row), b[3]);
}

TEST_F(ListNavigation, AnExplicitLinkToAnInactiveToggleOfAnotherGroupFocusesThatGroupAtItsStart) {
    auto row = MakeGroup("row");
    auto b = Row(row, 2);
    auto other = MakeGroup("other");
    auto o = Row(other, 3, 500);
    Navigation nav;
    nav.mode(Navigation::Mode::Explicit);
    // Down is off the axis of this horizontal row, so the explicit link alone decides. It names
    // o[2], but that button is inactive, so its group takes the focus and starts at o[0].
    nav.selectOnDown(Ref<Selectable>(o[2]));
    b[0]->navigation(nav);
    o[2]->gameObject()->SetActive(false);
    FocusAt(row, b[0]);
    Tap(keyboard->downArrowKey());
    EXPECT_TRUE(other->isFocused());
    EXPECT_FALSE(row->isFocused());
    EXPECT_EQ(Selected(other), o[0]);
}

// Keeps one grid for its helpers: MakeGrid has to run before FocusAt, which focuses that grid
// only. Tests with a second group focus it themselves.
class GridNavigation : public Testing::UiTest {
protected:
    // A 3 x 3 grid of equal buttons, 100 apart; g[row][column], row 0 on top.
    void MakeGrid() {
        grid = MakeGroup("grid", Group::Axis::Grid);
        static const char* names[3][3] = {{"tl", "tc", "tr"}, {"ml", "mc", "mr"}, {"bl", "bc", "br"}};
        // y grows upwards, so lower rows get negative values: g[2][1] sits at (100, -200).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                g[r][c] = AddButton(grid, names[r][c], 100.0f * static_cast<float>(c), -100.0f * static_cast<float>(r));
    }
    void FocusAt(const Ref<Button>& start) {
        Step();
        grid->Focus(Ref<Toggle>(start));
        Step();
    }

    Ref<Group> grid;
    Ref<Button> g[3][3];
};

TEST_F(GridNavigation, AlignmentComesBeforeNearness) {
    MakeGrid();
    FocusAt(g[1][0]);
    // From (0, -100) the centre at (100, -100) is level with the start, while the corners at (100,
    // 0) and (100, -200) are each 100 off the line.
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(grid), g[1][1]) << "the centre, not a corner";

    // A button far to the right in the same row beats a nearer one in the next row down.
    auto row = MakeGroup("row", Group::Axis::Grid);
    auto start = AddButton(row, "start", 0, 0);
    auto far = AddButton(row, "far", 1000, 0);
    // This one is 60 away but also 60 off the line; far is 1000 away and 0 off it. The smaller
    // offset decides before the distance is looked at.
    AddButton(row, "near", 60, -60);
    Step();
    grid->LoseFocus();
    row->Focus(Ref<Toggle>(start));
    Step();
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(row), far);
}

TEST_F(GridNavigation, InactiveButtonsAreLeftOutNonInteractableOnesSteppedOver) {
    MakeGrid();
    // Switched off before the grid is focused, so the centre gets no place among the neighbours
    // and g[1][0] leads straight to g[1][2].
    g[1][1]->gameObject()->SetActive(false);
    FocusAt(g[1][0]);
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(grid), g[1][2]);

    g[1][1]->gameObject()->SetActive(true);
    grid->LoseFocus();
    // Rebuilt while the centre is active and interactable again, so it is back among the
    // neighbours. Once made non-interactable it cannot be selected, but its right link still leads
    // the move on to g[1][2].
    grid->BuildSortedToggleList();
    g[1][1]->interactable(false);
    FocusAt(g[1][0]);
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(Selected(grid), g[1][2]) << "stepped over along its own links";
}

TEST_F(GridNavigation, NoWrapAtTheEdgeOnlyTheCallbackAndTheLink) {
    MakeGrid();
    auto right = std::make_shared<Counter>();
    grid->onNavigateRight += {right, &Counter::Hit};
    // The top right corner has nothing to its right. A list would go round to the other end; the
    // grid keeps its selection and only raises the callback.
    FocusAt(g[0][2]);
    Tap(keyboard->rightArrowKey());
    EXPECT_EQ(right->count, 1);
    EXPECT_EQ(Selected(grid), g[0][2]);

    auto side = MakeGroup("side");
    auto s = Row(side, 1, 2000);
    grid->navigation.right = side;
    Step();
    Tap(keyboard->rightArrowKey());
    EXPECT_TRUE(side->isFocused());
    EXPECT_EQ(Selected(side), s[0]);
    EXPECT_EQ(right->count, 2);
}

TEST_F(GridNavigation, RightThenDownInOneUpdate) {
    MakeGrid();
    FocusAt(g[0][0]);
    // Starting at the top left, right leads to g[0][1] and down from there to g[1][1]. Applying
    // only one of the two presses would leave the selection beside or below the start.
    Harness::Press(keyboard->rightArrowKey());
    Harness::Press(keyboard->downArrowKey());
    Step();
    EXPECT_EQ(Selected(grid), g[1][1]);
}

TEST_F(GridNavigation, TwoButtonsWithOneCentreAreAnError) {
    auto grid2 = MakeGroup("grid", Group::Axis::Grid);
    AddButton(grid2, "a", 0, 0);
    AddButton(grid2, "b", 0, 0);
    // Errors logged during this frame fall before the capture, so the count covers just the
    // explicit rebuild below.
    Step();
    Testing::LogCapture log;
    grid2->BuildSortedToggleList();
    EXPECT_EQ(OurErrors(log), 2) << "once from each side";
    for (const auto& map : grid2->navigationMaps) {
        // An index of -1 means no neighbour. Buttons on the same point lie in no direction from
        // each other, so neither may become the other's neighbour.
        EXPECT_EQ(map->right.index, -1);
        EXPECT_EQ(map->up.index, -1);
    }
}

TEST_F(GridNavigation, DirDataPrefersAlignmentThenNearness) {
    Kelmo::DirData d;
    // A fresh record accepts any candidate, even a huge one, so the first button examined is
    // taken. The arguments are distance, then offset.
    EXPECT_TRUE(d.IsCloser(1e30f, 1e30f));
    d.index = 1;
    d.distance = 100;
    d.offset = 0;
    EXPECT_FALSE(d.IsCloser(10, 5)) << "nearer but less aligned";
    // Against the stored distance 100 and offset 0: (10, 5) loses on offset, (50, 0) ties on
    // offset and is nearer, (150, 0) ties and is farther.
    EXPECT_TRUE(d.IsCloser(50, 0));
    EXPECT_FALSE(d.IsCloser(150, 0));
    d.Clear();
    EXPECT_EQ(d.index, -1);
}

} // namespace
