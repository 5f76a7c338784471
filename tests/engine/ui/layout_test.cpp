// The layout system: the rebuilder's pass order, marking roots for the
// rebuild at loop step 9, LayoutUtility's choice among elements, and a row
// layout built on the interfaces (as the game's own groups are).
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using LayoutTest = Testing::UITest;

// One log shared by all the recording types, so the order between different objects can be
// compared. It outlives a single test, and the fixture clears it after building its tree.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string NameOf(const Component& c) { return c.gameObject()->name().str(); }

// A layout group that only records the calls it gets.
class RecordingGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    // Runs inside SetLayoutHorizontal, after the call is logged, letting a test make new marks in
    // the middle of a rebuild. Empty means no action.
    std::function<void()> duringSetHorizontal;

    void CalculateLayoutInputHorizontal() override { Calls().push_back(NameOf(*this) + ":calcH"); }
    void CalculateLayoutInputVertical() override { Calls().push_back(NameOf(*this) + ":calcV"); }
    void SetLayoutHorizontal() override {
        // The suffix tells the two routes apart: a rebuild run by the registry logs
        // "Root:setH(rebuilding)", while ForceRebuildLayoutImmediate logs plain "Root:setH".
        Calls().push_back(NameOf(*this) + ":setH" + (CanvasUpdateRegistry::IsRebuildingLayout() ? "(rebuilding)" : ""));
        if (duringSetHorizontal) duringSetHorizontal();
    }
    void SetLayoutVertical() override { Calls().push_back(NameOf(*this) + ":setV"); }
    // A negative size means this element offers no value, so LayoutUtility looks elsewhere or uses
    // its default.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int32_t layoutPriority() const override { return 0; }
};

// Sizes its own rectangle: runs before the other controllers of its rectangle.
class RecordingFitter : public UIBehaviour, public ILayoutSelfController {
public:
    void SetLayoutHorizontal() override { Calls().push_back(NameOf(*this) + ":fitH"); }
    void SetLayoutVertical() override { Calls().push_back(NameOf(*this) + ":fitV"); }
};

// An element but not a controller: it is asked for its inputs and never told to set a layout, and
// a mark on it needs a controller above it to have any effect.
class RecordingElement : public UIBehaviour, public ILayoutElement {
public:
    void CalculateLayoutInputHorizontal() override { Calls().push_back(NameOf(*this) + ":calcH"); }
    void CalculateLayoutInputVertical() override { Calls().push_back(NameOf(*this) + ":calcV"); }
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int32_t layoutPriority() const override { return 0; }
};

// A fixed element: sizes as given, at priority 0.
class FixedElement : public UIBehaviour, public ILayoutElement {
public:
    // Each value serves both axes, so a height query gives the same answer as a width query unless
    // another component steps in.
    float min = 0, preferred = 0, flexible = -1;
    int32_t priority = 0;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return min; }
    float preferredWidth() const override { return preferred; }
    float flexibleWidth() const override { return flexible; }
    float minHeight() const override { return min; }
    float preferredHeight() const override { return preferred; }
    float flexibleHeight() const override { return flexible; }
    int32_t layoutPriority() const override { return priority; }
};

// A small left-to-right row: children at their preferred widths with
// `spacing` between them, top-aligned at their preferred heights.
class Row : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    float spacing = 0;

    // Must run first in a rebuild, because the other three passes reuse the child list gathered
    // here. Inactive children are left out, so they take neither width nor spacing. Cells of 30,
    // 50 and 20 with spacing 5 give 100 + 2 * 5 = 110.
    void CalculateLayoutInputHorizontal() override {
        children_.clear();
        for (int32_t i = 0; i < transform()->childCount(); ++i) {
            auto* c = dynamic_cast<RectTransform*>(transform()->GetChild(i));
            if (c && c->gameObject()->activeInHierarchy()) children_.push_back(c);
        }
        width_ = 0;
        for (auto* c : children_) width_ += LayoutUtility::GetPreferredWidth(c);
        // The check for empty matters: size() is unsigned, so subtracting 1 from zero would wrap
        // to a huge count.
        if (!children_.empty()) width_ += spacing * static_cast<float>(children_.size() - 1);
    }
    void CalculateLayoutInputVertical() override {
        height_ = 0;
        // The tallest child decides the height: 15, 25 and 10 give 25.
        for (auto* c : children_) height_ = std::max(height_, LayoutUtility::GetPreferredHeight(c));
    }
    // Walks a running left edge. With widths 30, 50, 20 and spacing 5, the insets are 0, 35 and
    // 90; the spacing added after the last child is never used.
    void SetLayoutHorizontal() override {
        float x = 0;
        for (auto* c : children_) {
            float w = LayoutUtility::GetPreferredWidth(c);
            c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, x, w);
            x += w + spacing;
        }
    }
    void SetLayoutVertical() override {
        for (auto* c : children_) c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, LayoutUtility::GetPreferredHeight(c));
    }
    // Minimum and preferred are the same cached figure, valid only once the matching calculate
    // pass has run.
    float minWidth() const override { return width_; }
    float preferredWidth() const override { return width_; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return height_; }
    float preferredHeight() const override { return height_; }
    float flexibleHeight() const override { return -1; }
    int32_t layoutPriority() const override { return 0; }

private:
    // Non-owning pointers, refilled at the start of each horizontal calculation.
    std::vector<RectTransform*> children_;
    float width_ = 0;
    float height_ = 0;
};

// Adds the RectTransform ahead of the other components. An empty parent makes the node a root.
template <class... C>
Ref<GameObject> Node(const char* name, const Ref<GameObject>& parent) {
    auto go = GameObject::New<RectTransform, C...>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

class LayoutOrderTest : public LayoutTest {
protected:
    // Builds Root with children A and B, and A1 under A. Building can queue marks of its own, so
    // they are flushed before the log is cleared; in the other order the flush would fill the log
    // again.
    void SetUp() override {
        LayoutTest::SetUp();
        root = Node<RecordingGroup>("Root", {});
        a = Node<RecordingGroup>("A", root);
        a1 = Node<RecordingElement>("A1", a);
        b = Node<RecordingElement>("B", root);
        root->AddComponent<RecordingFitter>();  // added last, still runs first on its rectangle
        Canvas::ForceUpdateCanvases();
        Calls().clear();
    }
    Ref<GameObject> root, a, a1, b;
};

TEST_F(LayoutOrderTest, ARebuildCalculatesBottomUpAndSetsTopDownHorizontalBeforeVertical) {
    // Children are calculated before their parent because a group's size can depend on theirs, and
    // parents set before their children because they hand out the space. The whole horizontal axis
    // finishes first, so heights can depend on final widths. A1 and B control nothing and appear
    // only in the calculations.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(root));
    EXPECT_THAT(Calls(), ElementsAre("A1:calcH", "A:calcH", "B:calcH", "Root:calcH",    //
                                     "Root:fitH", "Root:setH", "A:setH",                 //
                                     "A1:calcV", "A:calcV", "B:calcV", "Root:calcV",    //
                                     "Root:fitV", "Root:setV", "A:setV"));
}

TEST_F(LayoutOrderTest, DisabledElementsAndInactiveSubtreesTakeNoPart) {
    b->SetActive(false);
    // Disabling the component silences A's own calls while its object stays active, so A1 is still
    // reached. Deactivating B's object removes it altogether.
    a->GetComponent<RecordingGroup>()->enabled(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(root));
    // A's disabled group still leads the walk into A's subtree for the calculations.
    EXPECT_THAT(Calls(), ElementsAre("A1:calcH", "Root:calcH", "Root:fitH", "Root:setH",  //
                                     "A1:calcV", "Root:calcV", "Root:fitV", "Root:setV"));
}

TEST_F(LayoutOrderTest, AMarkClimbsToTheOutermostGroupAndRebuildsAtStepNine) {
    // Climbs from A1 through A to Root, since both are groups. B's mark ends at Root too, which
    // leaves one entry in the queue.
    LayoutRebuilder::MarkLayoutForRebuild(RT(a1));
    LayoutRebuilder::MarkLayoutForRebuild(RT(b));  // the same root: queued once
    EXPECT_EQ(CanvasUpdateRegistry::pendingLayoutCount(), 1);
    EXPECT_TRUE(Calls().empty());
    Step();
    // Seven calls for each axis: four calculations, the fitter and two groups. Index 5 is Root's
    // setH, after the four calculations at 0 to 3 and the fitter at 4.
    EXPECT_EQ(Calls().size(), 14u);
    EXPECT_EQ(Calls()[5], "Root:setH(rebuilding)");
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_EQ(CanvasUpdateRegistry::pendingLayoutCount(), 0);
}

TEST_F(LayoutOrderTest, AMarkWithoutAnyControllerIsDropped) {
    auto lone = Node<RecordingElement>("Lone", {});
    LayoutRebuilder::MarkLayoutForRebuild(RT(lone));
    EXPECT_EQ(CanvasUpdateRegistry::pendingLayoutCount(), 0);
}

TEST_F(LayoutOrderTest, AMarkMadeDuringTheRebuildWaitsForTheNextUpdate) {
    auto other = Node<RecordingGroup>("Other", {});
    // Flushes the marks from creating Other, so the one counted later can only come from the hook.
    Canvas::ForceUpdateCanvases();
    Calls().clear();
    root->GetComponent<RecordingGroup>()->duringSetHorizontal = [&] {
        LayoutRebuilder::MarkLayoutForRebuild(RT(root));   // already in this pass: ignored
        LayoutRebuilder::MarkLayoutForRebuild(RT(other));  // new: waits
    };
    LayoutRebuilder::MarkLayoutForRebuild(RT(root));
    Step();
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Other:setH(rebuilding)"), 0);
    // The single entry is Other; had Root's mark been accepted as well, there would be two.
    EXPECT_EQ(CanvasUpdateRegistry::pendingLayoutCount(), 1);
    // The hook refers to a local by reference and would queue new marks whenever Root is rebuilt,
    // so it is removed before the next step.
    root->GetComponent<RecordingGroup>()->duringSetHorizontal = nullptr;
    Calls().clear();
    Step();
    EXPECT_THAT(Calls(), ElementsAre("Other:calcH", "Other:setH(rebuilding)", "Other:calcV", "Other:setV"));
}

TEST_F(LayoutTest, LayoutUtilityTakesTheHighestPriorityThenTheLargestValue) {
    auto go = Node<FixedElement>("E", {});
    auto* base = go->GetComponent<FixedElement>().get();
    base->min = 10;
    base->preferred = 50;
    auto* rt = RT(go);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rt), 0);  // negative: the default

    auto le = go->AddComponent<LayoutElement>();  // priority 1
    le->preferredWidth(80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), 10);       // the element has no minimum of its own
    // Priority is compared before size: 80 wins because it has priority 1, not because it exceeds
    // 50.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 80);
    // The 5 still beats the fixed element's 50 on priority, and is then raised to the minimum of
    // 10.
    le->preferredWidth(5);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 10);  // never below the minimum

    auto second = go->AddComponent<LayoutElement>();
    second->preferredWidth(70);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 70);  // same priority: the larger
    second->enabled(false);
    // A disabled component is passed over, so the choice returns to 5, raised to 10.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 10);
    // Axis 1 is vertical. Neither LayoutElement sets a height, so the query falls through to the
    // lower priority.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(rt, 1), 50);  // heights: only the fixed element
}

TEST_F(LayoutTest, ARowLaysOutItsChildrenAndAFitterSizesTheRowToThem) {
    auto row = Node<Row>("Row", {});
    row->GetComponent<Row>()->spacing = 5;
    // Both anchors sit on one point, so the size comes from the fitter alone. The top-left pivot
    // keeps that corner in place while the row grows right and down, which lets the cell positions
    // below be read from zero.
    RT(row)->anchorMin({0, 0});
    RT(row)->anchorMax({0, 0});
    RT(row)->pivot({0, 1});
    auto fitter = row->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    const float widths[] = {30, 50, 20};
    std::vector<Ref<GameObject>> cells;
    for (float w : widths) {
        auto cell = Node<LayoutElement>("Cell", row);
        cell->GetComponent<LayoutElement>()->preferredWidth(w);
        // Half the width gives heights of 15, 25 and 10, so the middle cell sets the row's height.
        cell->GetComponent<LayoutElement>()->preferredHeight(w / 2);
        cells.push_back(cell);
    }
    auto hidden = Node<LayoutElement>("Hidden", row);
    // Wide enough that counting it by mistake would show at once in the row's width.
    hidden->GetComponent<LayoutElement>()->preferredWidth(1000);
    hidden->SetActive(false);

    Step();  // the marks made while building are rebuilt at step 9

    EXPECT_FLOAT_EQ(RT(row)->rect().width(), 30 + 5 + 50 + 5 + 20);
    EXPECT_FLOAT_EQ(RT(row)->rect().height(), 25);
    // Each left edge is the previous one plus that cell's width and the spacing: 0, 0 + 30 + 5 =
    // 35, 35 + 50 + 5 = 90.
    const float lefts[] = {0, 35, 90};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::array<Vector3, 4> corners;
        RT(cells[i])->GetWorldCorners(corners);
        EXPECT_FLOAT_EQ(corners[0].x, lefts[i]) << i;
        // Corner 0 is at the bottom left, 1 at the top left and 2 at the top right, so the x
        // distance from 0 to 2 is the width.
        EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, widths[i]) << i;
        EXPECT_FLOAT_EQ(corners[1].y, 0) << i;  // top-aligned under the row's top-left pivot
    }

    // A changed element re-marks its layout; the next step 9 lays it out again.
    cells[1]->GetComponent<LayoutElement>()->preferredWidth(10);
    // The cell's mark climbs to the row, so one entry covers the whole row. Its width changes only
    // in the following step.
    EXPECT_EQ(CanvasUpdateRegistry::pendingLayoutCount(), 1);
    Step();
    EXPECT_FLOAT_EQ(RT(row)->rect().width(), 30 + 5 + 10 + 5 + 20);
}

} // namespace
