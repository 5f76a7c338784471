// RectTransform: rectangles from anchors, the two views of the position, and
// what children do when their parent's rectangle changes.
#include <array>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using RectTransformTest = Testing::UITest;

// The rectangle is in the transform's own space, with the pivot at the origin, so x and y are the
// lower-left corner as seen from the pivot. EXPECT_FLOAT_EQ allows 4 ULPs, which leaves an
// expected 0 almost no slack.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x(), x);
    EXPECT_FLOAT_EQ(r.y(), y);
    EXPECT_FLOAT_EQ(r.width(), w);
    EXPECT_FLOAT_EQ(r.height(), h);
}

// Positions go through sums and scales, so they get an absolute tolerance instead. Leaving z out
// still checks it, against 0.
void ExpectVec(Vector3 v, float x, float y, float z = 0.0f) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Counts OnRectTransformDimensionsChange.
class DimensionProbe : public UIBehaviour {
public:
    // Runs on from the component's creation, so the writes that set a test up may count too;
    // compare differences, not totals.
    int changes = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// The parent has no parent of its own and keeps its default centre pivot, so its rectangle is
// (-200, -150, 400, 300) and its local origin is its centre. The expected numbers in these tests
// are worked out from that.
Ref<GameObject> Parent400x300() {
    auto parent = GameObject::New<RectTransform>("Parent");
    auto* p = dynamic_cast<RectTransform*>(parent->transform());
    p->sizeDelta({400.0f, 300.0f});  // point anchors at the root: the size is the size delta
    return parent;
}

// One row of inputs with the results they must give. The size is the anchor span times the
// parent's size plus sizeDelta, and the corner is minus pivot times size: the inset row gives 400
// - 20 = 380 wide and x = -0.5 * 380 = -190.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Expected local rect, and the pivot's place in the parent's local space.
    float x, y, w, h;
    // The pivot's reference point lies between the anchors, at the pivot's fraction of their span,
    // and anchoredPosition is added to it. For the top strip both y anchors are at the parent's
    // top, 150, so localY is 150 - 5 = 145.
    float localX, localY;
};

TEST_F(RectTransformTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    // The parent's rect is (-200, -150, 400, 300) around its centre pivot.
    const AnchorCase cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, -50, -25, 100, 50, 0, 0},
        {"lower-left point", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, 0, 0, 100, 50, -190, -130},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -200, -150, 400, 300, 0, 0},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, -190, -130, 380, 260, 0, 0},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5}, -200, -30, 400, 30, 0, 145},
        {"right column, pivot left", {1, 0}, {1, 1}, {0, 0.5f}, {50, 0}, {-60, 0}, 0, -150, 50, 300, 140, 0},
    };
    auto parent = Parent400x300();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto child = GameObject::New<RectTransform>("Child");
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        // Parented before the anchors are written, so that they are measured against the 400 x 300
        // rectangle. Passing false keeps the anchored values instead of the world position.
        rt->SetParent(parent->transform(), false);
        rt->anchorMin(c.anchorMin);
        rt->anchorMax(c.anchorMax);
        rt->pivot(c.pivot);
        rt->sizeDelta(c.sizeDelta);
        rt->anchoredPosition(c.anchoredPosition);
        ExpectRect(rt->rect(), c.x, c.y, c.w, c.h);
        ExpectVec(rt->localPosition(), c.localX, c.localY);
        // No frame is stepped inside the loop, so the child is destroyed at once and the next case
        // starts with a parent that has no children.
        Object::DestroyImmediate(Ref<Object>(child));
    }
}

// Several setters write the same underlying values, so each write is read back through the other
// views. With stretched anchors sizeDelta is offsetMax - offsetMin, here (-40, -60).
TEST_F(RectTransformTest, OffsetsSizesAndEdgeInsetsAgreeWithEachOther) {
    auto parent = Parent400x300();
    auto child = GameObject::New<RectTransform>("Child");
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    rt->SetParent(parent->transform(), false);
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    // An off-centre pivot that differs per axis shows up any mix-up of the axes: the corner is
    // -0.25 * 360 = -90 and -0.75 * 240 = -180.
    rt->pivot({0.25f, 0.75f});
    rt->offsetMin({10, 20});
    rt->offsetMax({-30, -40});
    ExpectRect(rt->rect(), -90, -180, 360, 240);  // 400-10-30 by 300-20-40
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 10);
    EXPECT_FLOAT_EQ(rt->offsetMin().y, 20);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, -30);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, -40);

    // The anchors stay stretched, so the size delta has to make up the difference: 100 - 400 =
    // -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width(), 100);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300);

    // This call moves both y anchors to the parent's top edge. The size of 60 then no longer
    // depends on the parent's height, and the corners run from 150 - 15 = 135 down to 75.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 1);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 1);
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 150 - 15, 1e-4f);  // top edge 15 below the parent's top
    EXPECT_NEAR(corners[0].y, 150 - 75, 1e-4f);
}

// The child's lower-left corner is at (-195, -145) in the parent, so the world corner is 1000 - 2
// * 195 = 610 and 500 - 2 * 145 = 210. The scale also doubles the 10 x 20 size to 20 x 40.
TEST_F(RectTransformTest, WorldCornersIncludeTheParentsPositionAndScale) {
    auto parent = Parent400x300();
    parent->transform()->localPosition({1000, 500, 0});
    parent->transform()->localScale({2, 2, 1});
    auto child = GameObject::New<RectTransform>("Child");
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    rt->SetParent(parent->transform(), false);
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->sizeDelta({10, 20});
    rt->anchoredPosition({5, 5});
    std::array<Vector3, 4> c;
    // The corners come in a fixed order: lower left, upper left, upper right, lower right.
    rt->GetWorldCorners(c);
    // Lower-left corner of the parent is (-200, -150) locally: world 1000 - 400, 500 - 300.
    ExpectVec(c[0], 600 + 10, 200 + 10);
    ExpectVec(c[1], 610, 210 + 40);
    ExpectVec(c[2], 610 + 20, 250);
    ExpectVec(c[3], 630, 210);

    Testing::LogCapture log;
    // Four corners do not fit in three elements; the call reports one error to the log and returns
    // normally.
    std::vector<Vector3> tooShort(3);
    rt->GetWorldCorners(tooShort);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    auto parent = Parent400x300();
    auto* p = dynamic_cast<RectTransform*>(parent->transform());
    auto pinned = GameObject::New<RectTransform, DimensionProbe>("Pinned");
    auto* pr = dynamic_cast<RectTransform*>(pinned->transform());
    pr->SetParent(p, false);
    // Both anchors share one point, so the parent's size adds nothing to this child's size; a
    // parent resize can move it but not resize it.
    pr->anchorMin({1, 1});
    pr->anchorMax({1, 1});
    pr->sizeDelta({20, 20});
    pr->anchoredPosition({-10, -10});
    auto stretched = GameObject::New<RectTransform, DimensionProbe>("Stretched");
    auto* sr = dynamic_cast<RectTransform*>(stretched->transform());
    sr->SetParent(p, false);
    sr->anchorMin({0, 0});
    sr->anchorMax({1, 1});
    sr->sizeDelta({0, 0});
    auto grandchild = GameObject::New<RectTransform, DimensionProbe>("Grandchild");
    auto* gr = dynamic_cast<RectTransform*>(grandchild->transform());
    gr->SetParent(sr, false);
    gr->anchorMin({0, 0});
    gr->anchorMax({1, 0});
    gr->sizeDelta({0, 10});
    // The setup above may already have raised notifications, so the counts are taken just before
    // the one write under test.
    int pinnedBefore = pinned->GetComponent<DimensionProbe>()->changes;
    int stretchedBefore = stretched->GetComponent<DimensionProbe>()->changes;
    int grandBefore = grandchild->GetComponent<DimensionProbe>()->changes;

    p->sizeDelta({600, 100});

    // The pinned corner follows the parent's upper-right corner; its own size is unchanged.
    ExpectVec(pr->localPosition(), 300 - 10, 50 - 10);
    EXPECT_FLOAT_EQ(pr->anchoredPosition().x, -10);
    EXPECT_EQ(pinned->GetComponent<DimensionProbe>()->changes, pinnedBefore);
    // Stretched children resize (and are told), down the tree.
    ExpectRect(sr->rect(), -300, -50, 600, 100);
    // Width and height both change in that one write, yet the child is told once.
    EXPECT_EQ(stretched->GetComponent<DimensionProbe>()->changes, stretchedBefore + 1);
    EXPECT_FLOAT_EQ(gr->rect().width(), 600);
    EXPECT_EQ(grandchild->GetComponent<DimensionProbe>()->changes, grandBefore + 1);
    // Relies on the grandchild's default centre pivot and on its anchored position, which is not
    // written here: halfway along the bottom edge is x = 0, and the edge is at y = -50.
    ExpectVec(gr->position(), 0, -50);  // bottom edge of the parent, centred

    // Moving without resizing tells nobody.
    pr->anchoredPosition({0, 0});
    EXPECT_EQ(pinned->GetComponent<DimensionProbe>()->changes, pinnedBefore);
}

TEST_F(RectTransformTest, TransformWritesAndReparentingKeepBothViewsConsistent) {
    auto a = Parent400x300();
    auto b = GameObject::New<RectTransform>("B");
    dynamic_cast<RectTransform*>(b->transform())->sizeDelta({100, 100});
    // Far from the first parent, so a kept world position and a kept anchored position cannot give
    // the same numbers.
    b->transform()->localPosition({2000, 0, 0});
    auto child = GameObject::New<RectTransform>("Child");
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    rt->SetParent(a->transform(), false);
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->anchoredPosition({30, 40});
    ExpectVec(rt->localPosition(), -170, -110);

    // A write through the Transform API moves the anchored position.
    rt->localPosition({-100, -100, 7});
    // The anchor sits at the parent's corner (-200, -150), so local (-100, -100) reads back as
    // (100, 50). The z of the write is carried through unchanged.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 50);
    EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 7);

    // Reparenting without keeping the world position keeps the anchored position.
    rt->SetParent(b->transform(), false);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 100);
    ExpectVec(rt->localPosition(), -50 + 100, -50 + 50, 7);

    // Keeping the world position moves the anchored position instead.
    Vector3 world = rt->position();
    // Under B the child is at world x = 2000 - 50 + 100 = 2050. Back under A, whose anchor corner
    // is at -200, the anchored x must become 2250 for it to stay there.
    rt->SetParent(a->transform(), true);
    ExpectVec(rt->position(), world.x, world.y, world.z);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, world.x - (-200));
}

TEST_F(RectTransformTest, AnInstantiatedCopyKeepsItsAnchoredPlaceUnderItsNewParent) {
    auto prefab = GameObject::NewAsset("Button", {&TypeOf<RectTransform>()});
    auto* pr = dynamic_cast<RectTransform*>(prefab->transform());
    pr->anchorMin({0, 1});
    pr->anchorMax({0, 1});
    pr->pivot({0, 1});
    pr->sizeDelta({80, 30});
    pr->anchoredPosition({10, -10});
    auto parent = Parent400x300();
    // Instantiating under a parent works like SetParent with false: the anchored position is
    // copied and the local position is worked out anew from the 400 x 300 parent, giving (-190,
    // 140).
    auto copy = Object::Instantiate(Ref<GameObject>(prefab), parent->transform());
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 10);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -10);
    ExpectVec(rt->localPosition(), -200 + 10, 150 - 10);
    ExpectRect(rt->rect(), 0, -30, 80, 30);
}

} // namespace
