// Overlap queries: a point on one collider, points and circles against all,
// and colliders against colliders through a contact filter.
#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace {

using namespace Engine;

// Checks which colliders the overlap queries report, in what order, and how masks, triggers and
// filters narrow the result. Lists come back in creation order, so the expected lists name
// colliders in the order the test made them. Raw turns the returned references into plain pointers
// so that whole lists can be compared at once. Touching counts as overlapping throughout, and
// cases 0.01 apart mark the other side of that limit.
class OverlapTest : public PhysicsTesting::Physics2DTest {
protected:
    static std::vector<Collider2D*> Raw(const std::vector<Ref<Collider2D>>& refs) {
        std::vector<Collider2D*> out;
        for (const auto& r : refs) out.push_back(r.get());
        return out;
    }
    // Takes only the first count entries, as a reused buffer may hold results of an earlier query
    // after them. count must not exceed the size of refs.
    static std::vector<Collider2D*> Raw(std::span<Ref<Collider2D>> refs, int32_t count) {
        return Raw(std::vector<Ref<Collider2D>>(refs.begin(), refs.begin() + count));
    }
};

TEST_F(OverlapTest, OverlapPointCountsTheBorderAsInside) {
    auto box = Box({1000, 1000}, {100, 100});
    auto circle = Circle({-500, 2000}, 20);
    auto u = Polygon({2000, -1000}, UShape(100));
    auto edge = Edge({0, 0}, {{0, 0}, {10, 0}});
    struct Case {
        Collider2D* collider;
        Vector2 point;
        bool inside;
    };
    // Points sit on a border or 0.01 beyond it. Floats near 1050 are about 0.0001 apart, so the
    // 0.01 survives rounding. An edge has no interior, so only points on the line itself count.
    const Case cases[] = {
        {box.get(), {1000, 1000}, true},     {box.get(), {1050, 1000}, true},    {box.get(), {1050, 1050}, true},
        {box.get(), {1050.01f, 1000}, false}, {circle.get(), {-520, 2000}, true}, {circle.get(), {-500, 2020.01f}, false},
        {u.get(), {2050, -850}, true},         // in the left arm
        {u.get(), {2150, -850}, false},        // in the notch
        {u.get(), {2150, -900}, true},         // on the notch's floor
        {u.get(), {2100, -700}, true},         // the notch's top-left corner
        {edge.get(), {5, 0}, true},            {edge.get(), {5, 0.01f}, false},
    };
    EXPECT_THROW(box->OverlapPoint({std::nanf(""), 0}), ArgumentException);
    for (const Case& c : cases) {
        EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside) << c.collider->GetType().Name() << " at (" << c.point.x
                                                                 << ", " << c.point.y << ")";
    }
}

TEST_F(OverlapTest, OverlapPointAllReportsEachColliderOnceInCreationOrder) {
    // The U fills y from 0 to 100 across its base and has its notch above that, at x from 100 to
    // 200.
    auto u = Polygon({0, 0}, UShape(100));
    auto inner = Box({150, 50}, {20, 20});
    auto trigger = Circle({150, 50}, 5);
    trigger->isTrigger(true);
    auto other = Box({150, 50}, {10, 10}, 9);
    // (150, 50) sits in the U's base, where its pieces meet.
    EXPECT_EQ(Raw(Physics2D::OverlapPointAll({150, 50})),
              (std::vector<Collider2D*>{u.get(), inner.get(), trigger.get(), other.get()}));
    // Bit 9 selects layer 9, which only the last box uses.
    EXPECT_EQ(Raw(Physics2D::OverlapPointAll({150, 50}, 1 << 9)), (std::vector<Collider2D*>{other.get()}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({150, 150}).empty()) << "the notch is empty";
}

TEST_F(OverlapTest, OverlapCircleUnderAMaskIntoABuffer) {
    // Twelve small circles of radius 1 on a row, 10 apart, on layer 12.
    std::vector<Ref<CircleCollider2D>> pickups;
    for (int i = 0; i < 12; ++i) pickups.push_back(Circle({10.0f * i, 0}, 1, 12));
    // Covers the same spot as the first pickup but is made later and on another layer, so creation
    // order or the mask decides which of the two is returned.
    auto wall = Box({0, 0}, {2, 2}, 3);

    // Radius 25 around (0, 0) reaches x = 26 with the pickups' radius: 0, 10, 20.
    EXPECT_EQ(Raw(Physics2D::OverlapCircleAll({0, 0}, 25, 1 << 12)),
              (std::vector<Collider2D*>{pickups[0].get(), pickups[1].get(), pickups[2].get()}));
    // Touching counts: the circle of radius 9 touches the pickup at 10.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 9, 1 << 12).size(), 2u);
    // The pickup at 10 begins at x = 9, so a radius of 8.99 falls just short of it.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 8.99f, 1 << 12).size(), 1u);

    std::vector<Ref<Collider2D>> buffer(10);
    // The circle covers all twelve pickups, so the buffer of 10 cuts the list. Creation order
    // decides, not nearness: pickup 0 is kept at 55 from the centre, while pickup 10 is dropped at
    // 45.
    ASSERT_EQ(Physics2D::OverlapCircleNonAlloc({55, 0}, 200, buffer, 1 << 12), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[i].get(), pickups[i].get()) << i;

    // The first overlap; radius 0 is a point.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 5).get(), pickups[0].get());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 5, 1 << 3).get(), wall.get());
    // The point lies 0.5 from the middle of a wall that reaches 1 each way.
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0, 1 << 3).get(), wall.get());
    EXPECT_FALSE(Physics2D::OverlapCircle({5, 5}, 0));
    EXPECT_THROW(Physics2D::OverlapCircle({0, 0}, -1), ArgumentException);
}

TEST_F(OverlapTest, OverlapColliderWithFlagsOffIgnoresTheMaskAndLeavesTriggersOut) {
    // The query: a 60-point circle of radius 100 at the origin on layer 8.
    std::vector<Vector2> ring;
    // Sixty steps of 6 degrees go once round the circle.
    for (int i = 0; i < 60; ++i) {
        double a = i * 6.0 * 3.14159265358979323846 / 180.0;
        ring.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
    }
    auto area = Polygon({0, 0}, ring, 8);
    // Reaches from x = 90 to 150, across the border at 100.
    auto onNine = Circle({120, 0}, 30, 9);       // crosses the border
    auto onTen = Box({0, 0}, {10, 10}, 10);      // wholly inside: containment counts
    auto trigger = Box({-90, 0}, {10, 10}, 9);
    trigger->isTrigger(true);
    auto away = Circle({300, 0}, 30, 9);         // 170 from the border
    // Shares the query's object and layer 8. It shows that only the query collider itself is left
    // out, not its whole object.
    auto sameObject = area->gameObject()->AddComponent<BoxCollider2D>();
    sameObject->size({1, 1});

    std::vector<Ref<Collider2D>> buffer(32);
    ContactFilter2D flagsOff;
    // Assigning the field does not switch the mask on, so the box on layer 10 is still reported.
    flagsOff.layerMask = 1 << 9;
    int32_t n = Physics2D::OverlapCollider(area.get(), flagsOff, buffer);
    EXPECT_EQ(Raw(buffer, n), (std::vector<Collider2D*>{onNine.get(), onTen.get(), sameObject.get()}))
        << "flags off: no layer restriction, no triggers, the query itself left out";

    ContactFilter2D byMask;
    // SetLayerMask stores the mask and switches it on. The trigger is on layer 9 as well but stays
    // out, because triggers are still filtered.
    byMask.SetLayerMask(1 << 9);
    n = Physics2D::OverlapCollider(area.get(), byMask, buffer);
    EXPECT_EQ(Raw(buffer, n), (std::vector<Collider2D*>{onNine.get()}));

    ContactFilter2D everything;
    // Lifts the trigger rule too, so the trigger joins the list in its place by creation order.
    everything.NoFilter();
    n = Physics2D::OverlapCollider(area.get(), everything, buffer);
    EXPECT_EQ(Raw(buffer, n), (std::vector<Collider2D*>{onNine.get(), onTen.get(), trigger.get(), sameObject.get()}));
    (void)away;

    // Held by reference, the same answer.
    EXPECT_EQ(Physics2D::OverlapCollider(Ref<Collider2D>(area), everything, buffer), 4);

    // A query collider out of queries overlaps nothing; null is refused.
    area->enabled(false);
    EXPECT_EQ(Physics2D::OverlapCollider(area.get(), everything, buffer), 0);
    EXPECT_THROW(Physics2D::OverlapCollider(static_cast<Collider2D*>(nullptr), everything, buffer), ArgumentException);
    // The Ref variable outlives the collider, and a reference to a destroyed collider is refused
    // just like null.
    Object::DestroyImmediate(area);
    EXPECT_THROW(Physics2D::OverlapCollider(Ref<Collider2D>(area), everything, buffer), ArgumentException);
}

TEST_F(OverlapTest, OverlapColliderCutsToTheBufferInCreationOrder) {
    auto area = Box({0, 0}, {1000, 1000});
    std::vector<Ref<BoxCollider2D>> inside;
    // Centres run from x = -400 to 380, all well within the area, so only the buffer size can
    // shorten the result.
    for (int i = 0; i < 40; ++i) inside.push_back(Box({-400.0f + 20 * i, 0}, {5, 5}));
    std::vector<Ref<Collider2D>> buffer(32);
    ASSERT_EQ(Physics2D::OverlapCollider(area.get(), ContactFilter2D{}, buffer), 32);
    // The first 32 made are kept and the last eight dropped.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(buffer[i].get(), inside[i].get()) << i;
}

TEST_F(OverlapTest, TouchingShapesOverlapAndSeparatedOnesDoNot) {
    // Its faces are at x = -5 and 5. The second box shares the face at 5, while the third ends at
    // -5.01 and leaves a gap of 0.01.
    auto left = Box({0, 0}, {10, 10});
    auto touching = Box({10, 0}, {10, 10});
    auto apart = Box({-10.01f, 0}, {10, 10});
    std::vector<Ref<Collider2D>> buffer(8);
    int32_t n = Physics2D::OverlapCollider(left.get(), ContactFilter2D{}, buffer);
    EXPECT_EQ(Raw(buffer, n), (std::vector<Collider2D*>{touching.get()}));
    (void)apart;
}

TEST_F(OverlapTest, ContactFilterFlags) {
    auto trigger = Box({0, 0}, {1, 1}, 5);
    trigger->isTrigger(true);
    auto solid = Box({0, 0}, {1, 1}, 6);
    ContactFilter2D filter;
    // Even a default filter counts as filtering, because it leaves triggers out.
    EXPECT_TRUE(filter.isFiltering());
    EXPECT_TRUE(filter.IsFilteringTrigger(trigger.get()));
    EXPECT_FALSE(filter.IsFilteringTrigger(solid.get()));
    EXPECT_FALSE(filter.IsFilteringLayerMask(solid->gameObject())) << "no mask in use";
    filter.SetLayerMask(1 << 5);
    // True means the object is rejected: the solid is on layer 6 and the mask admits only 5.
    EXPECT_TRUE(filter.IsFilteringLayerMask(solid->gameObject()));
    EXPECT_FALSE(filter.IsFilteringLayerMask(trigger->gameObject()));
    filter.ClearLayerMask();
    EXPECT_FALSE(filter.IsFilteringLayerMask(solid->gameObject()));
    // After this triggers pass as well, so nothing is left to filter.
    filter.NoFilter();
    EXPECT_FALSE(filter.isFiltering());
    EXPECT_FALSE(filter.IsFilteringTrigger(trigger.get()));
}

} // namespace
