// Colliders in and out of queries: enabling, activity, destruction, transform
// syncing, parameters and paths changed at run time.
#include <cmath>

#include "engine/core/Object.h"
#include "physics_fixture.h"

namespace {

using namespace Engine;
using PhysicsTesting::ExpectHit;

// Checks when changes to colliders and their objects become visible to queries. Most tests place
// shapes on the x axis and read them back through FirstOnAxis and DistanceOnAxis, which cast a
// radius-1 circle from the origin along +x. The distance is therefore the x of the nearest flat
// face minus 1: a box 10 wide at x = 100 has its face at 95 and gives 94. Transform changes wait
// for SyncTransforms, while changed sizes, offsets, radii and points count at once.
class ColliderTest : public PhysicsTesting::Physics2DTest {
protected:
    // What a radius-1 cast along +x from the origin meets first (null when nothing).
    static Collider2D* FirstOnAxis() { return Physics2D::CircleCast({0, 0}, 1, {1, 0}, 10000).collider.get(); }
    // On a miss this returns whatever distance an empty hit holds, so use FirstOnAxis where
    // nothing may be met.
    static float DistanceOnAxis() { return Physics2D::CircleCast({0, 0}, 1, {1, 0}, 10000).distance; }
};

TEST_F(ColliderTest, DisabledCollidersAndInactiveObjectsAnswerNothing) {
    // The second box stands behind the first, so a front box that drops out shows as a hit on the
    // back one and not merely as a miss.
    auto front = Box({100, 0}, {10, 10});
    auto back = Box({200, 0}, {10, 10});
    ASSERT_EQ(FirstOnAxis(), front.get());

    front->enabled(false);
    EXPECT_EQ(FirstOnAxis(), back.get());
    EXPECT_FALSE(front->OverlapPoint({100, 0}));
    // Disabling takes the shapes away; enabling again below brings them back without a
    // SyncTransforms call.
    EXPECT_EQ(front->shapeCount(), 0);
    EXPECT_TRUE(Physics2D::OverlapPointAll({100, 0}).empty());
    std::vector<Ref<Collider2D>> buffer(4);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({100, 0}, 1, buffer), 0);
    front->enabled(true);
    EXPECT_EQ(FirstOnAxis(), front.get());

    front->gameObject()->SetActive(false);
    EXPECT_EQ(FirstOnAxis(), back.get());
    EXPECT_FALSE(front->OverlapPoint({100, 0}));
    front->gameObject()->SetActive(true);
    EXPECT_EQ(FirstOnAxis(), front.get());

    // An inactive parent hides its children's colliders.
    auto parent = GameObject::New("parent");
    front->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(FirstOnAxis(), back.get());
    parent->SetActive(true);
    EXPECT_EQ(FirstOnAxis(), front.get());

    // A collider added to an inactive object waits for its activation.
    auto sleeper = Place("sleeper", {50, 0});
    // Deactivated before the component is added, so the collider starts life on an inactive
    // object. At x = 50 it would be met before the front box if it were already in queries.
    sleeper->SetActive(false);
    auto late = sleeper->AddComponent<BoxCollider2D>();
    EXPECT_EQ(FirstOnAxis(), front.get());
    sleeper->SetActive(true);
    EXPECT_EQ(FirstOnAxis(), late.get());
}

TEST_F(ColliderTest, DestroyedCollidersAnswerUntilTheEndOfTheFrame) {
    auto box = Box({100, 0}, {10, 10});
    Object::Destroy(box);
    EXPECT_EQ(FirstOnAxis(), box.get()) << "Destroy only schedules";
    // Ends the frame, which carries out the scheduled destruction.
    Step();
    EXPECT_EQ(FirstOnAxis(), nullptr);

    auto other = Box({100, 0}, {10, 10});
    // Takes effect at once, and destroying the object takes its collider along, so no Step is
    // needed.
    Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(FirstOnAxis(), nullptr);
}

TEST_F(ColliderTest, TransformMovesAreSeenAfterSyncTransforms) {
    auto box = Box({100, 0}, {10, 10});
    // Moves only the transform. Queries keep the face at 95 until the sync, then find it at 295,
    // which gives 294.
    box->transform()->position(Vector3(300, 0, 0));
    EXPECT_NEAR(DistanceOnAxis(), 94.0f, 1e-3f) << "still at its last synced pose";
    EXPECT_TRUE(box->OverlapPoint({100, 0}));
    Physics2D::SyncTransforms();
    EXPECT_NEAR(DistanceOnAxis(), 294.0f, 1e-3f);
    EXPECT_FALSE(box->OverlapPoint({100, 0}));

    // Rotation: a 10 x 100 bar turned 90 degrees lies across the axis.
    auto bar = Box({0, 200}, {10, 100});
    bar->transform()->position(Vector3(150, 0, 0));
    bar->transform()->rotation(Quaternion::Euler(0, 0, 90));
    // The bar's collider is still at y = 200, off the cast's path, so the box remains the first
    // hit.
    EXPECT_NEAR(DistanceOnAxis(), 294.0f, 1e-3f);
    Physics2D::SyncTransforms();
    EXPECT_NEAR(DistanceOnAxis(), 99.0f, 1e-3f) << "turned: its left face is x = 150 - 50";

    // Scale rebuilds the shapes after the sync: doubled, the box's left face moves to 290.
    bar->enabled(false);
    // The bar had to be disabled first, as its face at x = 100 would hide the box. Doubling makes
    // the box 20 wide, so its face moves from 295 to 290.
    box->transform()->localScale(Vector3(2, 2, 1));
    EXPECT_NEAR(DistanceOnAxis(), 294.0f, 1e-3f);
    Physics2D::SyncTransforms();
    EXPECT_NEAR(DistanceOnAxis(), 289.0f, 1e-3f);

    // A parent's move carries its children's colliders.
    auto parent = Place("parent", {0, 0});
    box->transform()->SetParent(parent->transform());
    // The box goes from x = 300 to 100 with its doubled size, so its face is at 90 and the cast
    // travels 89.
    parent->transform()->position(Vector3(-200, 0, 0));
    Physics2D::SyncTransforms();
    EXPECT_NEAR(DistanceOnAxis(), 89.0f, 1e-3f);
}

TEST_F(ColliderTest, ChangedParametersEnterAtOnceAtTheCurrentPose) {
    auto box = Box({100, 0}, {10, 10});
    box->transform()->position(Vector3(300, 0, 0));
    // Setting the size rebuilds the shape from the current transform, so the unsynced move to 300
    // enters too: 300 - 10 - 1 = 289.
    box->size({20, 20});
    EXPECT_NEAR(DistanceOnAxis(), 289.0f, 1e-3f) << "rebuilt at the transform's pose now";
    // The offset moves the centre to x = 200, and 200 - 10 - 1 = 189.
    box->offset({-100, 0});
    EXPECT_NEAR(DistanceOnAxis(), 189.0f, 1e-3f);

    auto circle = Circle({50, 0}, 5);
    EXPECT_NEAR(DistanceOnAxis(), 44.0f, 1e-3f);
    // The near side of the circle moves from 45 to 30, so the distance drops from 44 to 29.
    circle->radius(20);
    EXPECT_NEAR(DistanceOnAxis(), 29.0f, 1e-3f);
    EXPECT_THROW(circle->radius(-1), ArgumentException);
    EXPECT_THROW(box->size({-1, 1}), ArgumentException);
    EXPECT_THROW(box->offset({std::nanf(""), 0}), ArgumentException);

    // isTrigger is read at query time.
    circle->isTrigger(true);
    // A default filter leaves triggers out, so the circle's flag alone decides the two counts
    // below.
    ContactFilter2D solidsOnly;
    std::vector<Ref<Collider2D>> buffer(4);
    auto probe = Box({50, 0}, {1, 1});
    int32_t n = Physics2D::OverlapCollider(probe.get(), solidsOnly, buffer);
    EXPECT_EQ(n, 0);
    circle->isTrigger(false);
    n = Physics2D::OverlapCollider(probe.get(), solidsOnly, buffer);
    // Stops the test before buffer[0] is read if nothing was written.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(buffer[0].get(), circle.get());
}

TEST_F(ColliderTest, PolygonPathsAreRewrittenAtRunTimeAndAnswerAsOne) {
    auto polygon = Place("polygon", {0, 0})->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(polygon->pathCount(), 0);
    EXPECT_EQ(polygon->shapeCount(), 0);
    EXPECT_EQ(FirstOnAxis(), nullptr);

    // Two paths: a square in front, a U (several pieces) behind.
    polygon->SetPath(1, Shifted(UShape(10), {300, -15}));
    // Writing path 1 of a polygon without paths extends the count to 2 and leaves path 0 empty.
    EXPECT_EQ(polygon->pathCount(), 2);
    EXPECT_TRUE(polygon->GetPath(0).empty());
    // The shift puts the U at x from 300 to 330 and y from -15 to 15, so the axis runs into its
    // left side.
    EXPECT_NEAR(DistanceOnAxis(), 299.0f, 1e-3f);
    polygon->SetPath(0, {{100, -5}, {110, -5}, {110, 5}, {100, 5}});
    EXPECT_NEAR(DistanceOnAxis(), 99.0f, 1e-3f);
    EXPECT_GE(polygon->shapeCount(), 4);
    // Both paths lie on the cast's way, yet the collider is reported once however many shapes it
    // is made of.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000).size(), 1u);
    // Four points of the square plus eight of the U.
    EXPECT_EQ(polygon->GetTotalPointCount(), 12);

    // Clockwise paths work alike; `points` makes one path.
    polygon->points({{200, 5}, {210, 5}, {210, -5}, {200, -5}});
    // Setting points replaces the whole set of paths, so the U is gone as well.
    EXPECT_EQ(polygon->pathCount(), 1);
    EXPECT_NEAR(DistanceOnAxis(), 199.0f, 1e-3f);
    EXPECT_EQ(polygon->points().size(), 4u);

    // Degenerate paths give no shape; the count can shrink.
    polygon->SetPath(0, {{50, 0}, {60, 0}});
    // Two points enclose no area, so the path is kept without a shape and the cast meets nothing.
    EXPECT_EQ(FirstOnAxis(), nullptr);
    polygon->pathCount(0);
    EXPECT_EQ(polygon->pathCount(), 0);

    // The count was just set to 0, so even index 0 is out of range for reading. Writing differs:
    // SetPath past the end extends the count, and only negative indices are out of range.
    EXPECT_THROW(polygon->GetPath(0), ArgumentOutOfRangeException);
    EXPECT_THROW(polygon->SetPath(-1, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(polygon->pathCount(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(polygon->SetPath(0, {{0, 0}, {1, std::nanf("")}, {0, 1}}), ArgumentException);
}

TEST_F(ColliderTest, EdgePointsNeedTwo) {
    auto edge = Place("edge", {0, 0})->AddComponent<EdgeCollider2D>();
    EXPECT_EQ(edge->pointCount(), 2);
    EXPECT_EQ(edge->edgeCount(), 1);
    EXPECT_THROW(edge->points({{0, 0}}), ArgumentException);
    // Three points make two edges with one shape each. The first edge stands upright at x = 100,
    // so the cast stops at 99.
    edge->points({{100, -10}, {100, 10}, {120, 10}});
    EXPECT_EQ(edge->edgeCount(), 2);
    EXPECT_EQ(edge->shapeCount(), 2);
    EXPECT_NEAR(DistanceOnAxis(), 99.0f, 1e-3f);
}

TEST_F(ColliderTest, CopiesCollideWhereTheyAreMade) {
    auto box = Box({100, 0}, {10, 10});
    box->isTrigger(true);
    // The copy is placed at x = 50, in front of the original, so the axis cast shows that it
    // collides at its own position without a sync.
    auto copy = Object::Instantiate(Ref<GameObject>(box->gameObject()), Vector3(50, 0, 0), Quaternion::identity());
    auto copied = copy->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->isTrigger());
    EXPECT_EQ(copied->size(), Vector2(10, 10));
    EXPECT_EQ(FirstOnAxis(), copied.get());
}

TEST_F(ColliderTest, SimulationModeIsRecorded) {
    Physics2D::simulationMode(SimulationMode2D::Script);
    EXPECT_EQ(Physics2D::simulationMode(), SimulationMode2D::Script);
    EXPECT_FALSE(Physics2D::autoSimulation());
    // autoSimulation and simulationMode share one setting: Script reads as false, and setting true
    // selects FixedUpdate.
    Physics2D::autoSimulation(true);
    EXPECT_EQ(Physics2D::simulationMode(), SimulationMode2D::FixedUpdate);
    EXPECT_TRUE(Physics2D::autoSimulation());
    // Nothing moves by itself either way.
    auto box = Box({100, 0}, {10, 10});
    box->transform()->position(Vector3(300, 0, 0));
    // Stepping frames does not sync transforms here, so the box still answers at x = 100 although
    // its transform is at 300.
    Step(3);
    EXPECT_NEAR(DistanceOnAxis(), 94.0f, 1e-3f);
}

} // namespace
