// Rows and columns: which children take part, the size totals, the main-axis
// share-out (minimum to preferred, then flexible, else the block aligned), the
// cross axis, children the group does not size, and when a group is marked
// for rebuilding.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Screen.h"
#include "kelmo/layout/KeHorizontalLayoutGroup.h"
#include "kelmo/layout/KeVerticalLayoutGroup.h"
#include "kelmo/platform/PlatformState.h"
#include "layout_fixture.h"

namespace {

using namespace Engine;
using Kelmo::KeHorizontalLayoutGroup;
using Kelmo::KeLayoutGroup;
using Kelmo::KeVerticalLayoutGroup;
using Kelmo::PlatformState;

// Builds rows and columns in code, lays them out and compares the placement with numbers worked
// out by hand. Tests about sizes and positions call Rebuild, which lays the group out at once.
// Tests about marks call Step instead, because there the question is whether a frame finds the
// group queued. Many expected values rest on the settings of a new group, such as force expand and
// zero spacing, so a test switches off what would hide its own rule. The screen and the broadcast
// lists are static state shared by the tests, hence the reset in TearDown and the counts taken
// relative to a starting value.
class LinearLayout : public Testing::LayoutTest {
protected:
    // The resolution is set through static calls, so a size chosen by one test would otherwise
    // carry over into the next.
    void TearDown() override {
        Screen::Reset();
        LayoutTest::TearDown();
    }
};

// The minimum widths 10, 20, 40 and 80 make every wrong selection visible in the total: the right
// pair gives 10 + 80 = 90, while counting the inactive child as well would give 110 and the
// ignored one 130.
TEST_F(LinearLayout, ChildrenTakePartUnlessInactiveOrEveryIgnorerAsks) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    auto plain = AddChild(group, 10, 10, -1);
    auto inactive = AddChild(group, 20, 20, -1);
    inactive->gameObject()->SetActive(false);
    auto ignored = AddChild(group, 40, 40, -1);
    ignored->GetComponent<LayoutElement>()->ignoreLayout(true);
    // One ignorer asks to be ignored, another does not: it takes part.
    auto mixed = AddChild(group, 80, 80, -1);
    mixed->GetComponent<LayoutElement>()->ignoreLayout(true);
    // The second element keeps its defaults, so it does not ask to be ignored. Its unset sizes
    // also leave the 80 of the first element in force.
    mixed->gameObject()->AddComponent<LayoutElement>();
    Rebuild(group);

    ASSERT_EQ(group->rectChildren.Count(), 2);
    EXPECT_EQ(group->rectChildren[0], plain);
    EXPECT_EQ(group->rectChildren[1], mixed);
    EXPECT_FLOAT_EQ(group->minWidth(), 90.0f) << "only the two taking part count";
}

// Spacing belongs between children, one less than their number. For an empty row that formula
// would give -1 gaps and a width of 30 - 6 = 24, so the total has to be held at the padding: 10 +
// 20 across and 5 + 7 down.
TEST_F(LinearLayout, WithoutChildrenTheTotalsAreThePadding) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    group->padding(RectOffset(10, 20, 5, 7));
    group->spacing(6);
    Rebuild(group);
    EXPECT_FLOAT_EQ(group->minWidth(), 30.0f) << "no spacing is taken off an empty row";
    EXPECT_FLOAT_EQ(group->preferredWidth(), 30.0f);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 0.0f);
    EXPECT_FLOAT_EQ(group->minHeight(), 12.0f);
    EXPECT_FLOAT_EQ(group->flexibleHeight(), 0.0f);
}

// The 7 in the heights is the top and bottom padding (3 + 4), the 3 in the widths the left and
// right padding (1 + 2). Flexible sizes take neither padding nor spacing: 1 + 3 = 4 along the
// column. Across it, each maximum is found separately, so the minimum and preferred widths come
// from the second child but the flexible 2 from the first.
TEST_F(LinearLayout, TotalsAddAlongTheMainAxisAndTakeTheLargestAcross) {
    auto group = MakeGroup<KeVerticalLayoutGroup>(100, 400);
    group->padding(RectOffset(1, 2, 3, 4));
    group->spacing(5);
    group->childForceExpandHeight(false);
    group->childForceExpandWidth(false);
    AddChild(group, 10, 30, 2, 20, 40, 1);
    AddChild(group, 50, 60, 0.5f, 10, 70, 3);
    Rebuild(group);
    // Main axis (vertical): sums plus one spacing, plus the padding.
    EXPECT_FLOAT_EQ(group->minHeight(), 7 + 20 + 5 + 10);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 7 + 40 + 5 + 70);
    EXPECT_FLOAT_EQ(group->flexibleHeight(), 4.0f);
    // Cross axis: the largest child plus the padding; the largest flexible.
    EXPECT_FLOAT_EQ(group->minWidth(), 3 + 50);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 3 + 60);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 2.0f);
}

// One row of the table: the settings, then the expected left edge and width of both children. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BlockCase {
    const char* name;
    TextAnchor alignment;
    bool forceExpand;
    float left0, width0, left1, width1;
};

class LinearBlock : public LinearLayout, public ::testing::WithParamInterface<BlockCase> {};

// Two children of preferred width 100 in a row 400 wide.
TEST_P(LinearBlock, SurplusGoesToFlexibleSizesElseTheRowIsAligned) {
    const BlockCase& c = GetParam();
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    group->childAlignment(c.alignment);
    group->childForceExpandWidth(c.forceExpand);
    auto a = AddChild(group, 50, 100, -1);
    auto b = AddChild(group, 50, 100, -1);
    Rebuild(group);
    EXPECT_FLOAT_EQ(Left(a), c.left0);
    EXPECT_FLOAT_EQ(Width(a), c.width0);
    EXPECT_FLOAT_EQ(Left(b), c.left1);
    EXPECT_FLOAT_EQ(Width(b), c.width1);
}

// The preferred widths use 200 of the 400, which leaves 200. Left alignment starts the block at 0,
// centre at 200 / 2 = 100 and right at 200; upper or lower makes no difference along a row. With
// force expand each child grows to 100 + 200 / 2 = 200, so nothing is left over to align.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearBlock,
    ::testing::Values(BlockCase{"UpperLeftBlock", TextAnchor::UpperLeft, false, 0, 100, 100, 100},
                      BlockCase{"UpperCenterBlock", TextAnchor::UpperCenter, false, 100, 100, 200, 100},
                      BlockCase{"UpperRightBlock", TextAnchor::UpperRight, false, 200, 100, 300, 100},
                      BlockCase{"LowerRightBlock", TextAnchor::LowerRight, false, 200, 100, 300, 100},
                      // Force expand: every child counts as flexible 1, the surplus is shared equally.
                      BlockCase{"ForceExpandIgnoresAlignment", TextAnchor::UpperRight, true, 0, 200, 200, 200}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// The fraction is (250 - 150) / (350 - 150) = 0.5, applied to each child's own range: 50 + 0.5 *
// 100 = 100 and 100 + 0.5 * 100 = 150. Together they fill the row exactly, so the second starts at
// 100.
TEST_F(LinearLayout, BetweenMinimumAndPreferredEveryChildGetsTheSameFraction) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(250, 100);
    group->childForceExpandWidth(false);
    auto a = AddChild(group, 50, 150, -1);
    auto b = AddChild(group, 100, 200, -1);
    Rebuild(group);
    // Totals 150..350; 250 is half way for each child.
    EXPECT_FLOAT_EQ(Width(a), 100.0f);
    EXPECT_FLOAT_EQ(Width(b), 150.0f);
    EXPECT_FLOAT_EQ(Left(b), 100.0f);
}

// The inner height is 100 - 10 - 10 = 80. The flexible child takes all of it, the other is held to
// its preferred 40 and centred: 10 + (80 - 40) / 2 = 30.
TEST_F(LinearLayout, CrossAxisStretchesFlexibleChildrenAndAlignsTheOthers) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    group->padding(RectOffset(0, 0, 10, 10));
    // Force expand would count the child with flexible height 0 as flexible too, and both would be
    // stretched to 80.
    group->childForceExpandHeight(false);
    group->childAlignment(TextAnchor::MiddleLeft);
    auto flexible = AddChild(group, 10, 10, -1, 20, 40, 1);
    auto fixed = AddChild(group, 10, 10, -1, 20, 40, 0);
    Rebuild(group);
    EXPECT_FLOAT_EQ(Height(flexible), 80.0f) << "the inner size";
    EXPECT_FLOAT_EQ(Top(flexible), 10.0f);
    EXPECT_FLOAT_EQ(Height(fixed), 40.0f) << "at most its preferred size";
    EXPECT_FLOAT_EQ(Top(fixed), 30.0f) << "middle of the inner size";
}

// The size a child already has stands in for its minimum and preferred size. The row needs 150 and
// has 250 over, 125 per child, hence cells of 50 + 125 = 175 and 100 + 125 = 225. The right ends
// lie at 175 and 400, so the left edges are 175 - 50 = 125 and 400 - 100 = 300; the top is 100 -
// 30 = 70.
TEST_F(LinearLayout, ChildrenTheGroupDoesNotSizeKeepTheirSizeAndAlignInTheirCells) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    group->childControlWidth(false);
    group->childControlHeight(false);
    group->childAlignment(TextAnchor::LowerRight);
    auto a = AddPlainChild(group, 50, 30);
    auto b = AddPlainChild(group, 100, 30);
    Rebuild(group);
    // Force expand gives cells of 175 and 225; each child sits at its cell's right end.
    EXPECT_FLOAT_EQ(Width(a), 50.0f);
    EXPECT_FLOAT_EQ(Left(a), 125.0f);
    EXPECT_FLOAT_EQ(Width(b), 100.0f);
    EXPECT_FLOAT_EQ(Left(b), 300.0f);
    EXPECT_FLOAT_EQ(Height(a), 30.0f);
    EXPECT_FLOAT_EQ(Top(a), 70.0f) << "at the bottom of the full-height cell";
}

// The first child takes 50 * 2 = 100 of the row and the second 50, which gives the total of 150
// and puts the second child at 100.
TEST_F(LinearLayout, ScaledChildrenTakeScaledSpace) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    group->childForceExpandWidth(false);
    group->childScaleWidth(true);
    auto a = AddChild(group, 50, 50, -1);
    a->localScale({2, 1, 1});
    auto b = AddChild(group, 50, 50, -1);
    Rebuild(group);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 150.0f);
    EXPECT_FLOAT_EQ(Width(a), 50.0f) << "its own size stays unscaled";
    // The position is read directly because Left() subtracts half of the unscaled width and would
    // give 50 - 25 = 25, although the scaled child begins at 0.
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, 50.0f) << "the pivot sits half the scaled width in";
    EXPECT_FLOAT_EQ(Left(b), 100.0f);
}

// The block is 50 + 10 + 50 = 110 high, so bottom alignment starts it at 400 - 110 = 290, and the
// second child follows at 290 + 50 + 10 = 350.
TEST_F(LinearLayout, ColumnsRunDownwardsAndAlignAsABlock) {
    auto group = MakeGroup<KeVerticalLayoutGroup>(100, 400);
    group->childForceExpandHeight(false);
    group->childAlignment(TextAnchor::LowerLeft);
    group->spacing(10);
    auto a = AddChild(group, -1, -1, -1, 10, 50, -1);
    auto b = AddChild(group, -1, -1, -1, 10, 50, -1);
    Rebuild(group);
    EXPECT_FLOAT_EQ(Top(a), 290.0f);
    EXPECT_FLOAT_EQ(Top(b), 350.0f);
    EXPECT_FLOAT_EQ(Width(a), 100.0f) << "force expand on the cross axis fills the width";
}

TEST_F(LinearLayout, SettersMarkOnlyOnAChange) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    AddChild(group, 10, 10, -1);
    // Building the group and adding the child leave marks of their own. They must be worked off
    // first, or the zero below could not show that the setters marked nothing.
    Step();
    ASSERT_EQ(Pending(), 0);
    // These are the values a new group already has, so the test also pins the defaults: changing
    // one of them makes its setter mark the group and fails here.
    group->spacing(0);
    group->padding(RectOffset());
    group->childAlignment(TextAnchor::UpperLeft);
    group->childForceExpandWidth(true);
    group->childControlHeight(true);
    group->childScaleWidth(false);
    EXPECT_EQ(Pending(), 0) << "equal values mark nothing";
    group->spacing(3);
    EXPECT_EQ(Pending(), 1);
    EXPECT_FLOAT_EQ(group->spacing(), 3.0f);
}

// Each width is the preferred 50 plus half the surplus over 100: 50 + 300 / 2 = 200 at a width of
// 400, 300 at 600 and 400 at 800. The old width stays until something marks the group.
TEST_F(LinearLayout, ResizingWhilePlayingWaitsForAScreenChangeOrAGlobalMark) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    auto a = AddChild(group, 10, 50, -1);
    AddChild(group, 10, 50, -1);
    PlatformState::PollDisplay();
    Step();
    ASSERT_FLOAT_EQ(Width(a), 200.0f);

    group->rectTransform()->sizeDelta({600, 100});
    Step();
    EXPECT_FLOAT_EQ(Width(a), 200.0f) << "a resize of its own rectangle does not mark the group";

    // The amount of the screen change does not matter to the result. It only triggers the layout,
    // which then reads the group's own width of 600 set above.
    Screen::SetResolution(Screen::width() + 100, Screen::height(), FullScreenMode::Windowed);
    PlatformState::PollDisplay();
    Step();
    EXPECT_FLOAT_EQ(Width(a), 300.0f) << "the screen size changed";

    group->rectTransform()->sizeDelta({800, 100});
    KeLayoutGroup::SetDirtyGlobal();
    Step();
    EXPECT_FLOAT_EQ(Width(a), 400.0f) << "the global mark";
}

TEST_F(LinearLayout, ADisabledGroupLeavesTheBroadcasts) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    const int before = KeLayoutGroup::onSetDirtyGlobal.Count();
    const int displayBefore = Kelmo::PlatformState::onChangeDisplay.Count();
    group->enabled(false);
    EXPECT_EQ(KeLayoutGroup::onSetDirtyGlobal.Count(), before - 1);
    EXPECT_EQ(Kelmo::PlatformState::onChangeDisplay.Count(), displayBefore - 1);
    // Runs a frame so that marks left by creating or disabling the group are gone, and the count
    // below speaks for the broadcast alone.
    Step();
    KeLayoutGroup::SetDirtyGlobal();
    EXPECT_EQ(Pending(), 0);
    group->enabled(true);
    EXPECT_EQ(KeLayoutGroup::onSetDirtyGlobal.Count(), before);
}

// The answer is kept together with the parent it was found for. Adding a group component to the
// same parent is therefore not noticed until the parent has changed in between.
TEST_F(LinearLayout, TheRootTestIsCachedUntilTheParentChanges) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    EXPECT_TRUE(group->isRootLayoutGroup()) << "no parent";
    auto plainParent = GameObject::New("plain", {&TypeOf<RectTransform>()});
    auto groupParent = GameObject::New("column", {&TypeOf<RectTransform>()});
    groupParent->AddComponent<KeVerticalLayoutGroup>();

    group->transform()->SetParent(plainParent->transform(), false);
    EXPECT_TRUE(group->isRootLayoutGroup());
    group->transform()->SetParent(groupParent->transform(), false);
    EXPECT_FALSE(group->isRootLayoutGroup()) << "under a group";

    group->transform()->SetParent(plainParent->transform(), false);
    EXPECT_TRUE(group->isRootLayoutGroup());
    plainParent->AddComponent<KeVerticalLayoutGroup>();
    EXPECT_TRUE(group->isRootLayoutGroup()) << "the parent did not change: the cached answer stands";
    // The detour through the other parent drops the cached answer, so the return to the plain
    // parent tests it afresh and now finds the column added above.
    group->transform()->SetParent(groupParent->transform(), false);
    EXPECT_FALSE(group->isRootLayoutGroup());
    group->transform()->SetParent(plainParent->transform(), false);
    EXPECT_FALSE(group->isRootLayoutGroup()) << "seen again after a change of parent";
}

// Changes a group's property from inside the layout pass, after the group has
// placed its children horizontally.
class Meddler : public UIBehaviour, public ILayoutController {
public:
    std::function<void()> onVertical;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {
        // The callback is taken out of the member before it runs, so it fires in one pass and
        // later passes find nothing to call.
        if (auto fn = std::exchange(onVertical, nullptr)) fn();
    }
};

// Before the change the cells are 50 + 300 / 2 = 200 wide. A spacing of 20 lowers the surplus to
// 280, which gives cells of 50 + 140 = 190 and puts the second child at 190 + 20 = 210.
TEST_F(LinearLayout, AMarkDuringTheLayoutPassTakesEffectOneFrameLater) {
    auto group = MakeGroup<KeHorizontalLayoutGroup>(400, 100);
    AddChild(group, 10, 50, -1);
    auto b = AddChild(group, 10, 50, -1);
    Step();
    ASSERT_FLOAT_EQ(Left(b), 200.0f);

    // Sitting on a child, the meddler is called within the same pass as the group, at a point
    // where the horizontal positions are already fixed.
    auto meddler = b->gameObject()->AddComponent<Meddler>();
    Ref<KeHorizontalLayoutGroup> target = group;
    meddler->onVertical = [target] { target->spacing(20); };
    KeLayoutGroup::SetDirtyGlobal();  // a pass runs in this frame
    Step();
    EXPECT_FLOAT_EQ(Left(b), 200.0f) << "placed before the change";
    EXPECT_EQ(Pending(), 0) << "the mark waits a frame instead of joining the running pass";
    Step();
    EXPECT_FLOAT_EQ(Left(b), 210.0f) << "cells of 190 and a spacing of 20";
}

} // namespace
