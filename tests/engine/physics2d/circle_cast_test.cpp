// Circle casts (first hit, all hits, into a buffer): hits against hand-computed
// contacts, the start-inside rule, rays, sorting, buffers and layer masks.
#include <cmath>

#include "physics_fixture.h"

namespace {

using namespace Engine;
using PhysicsTesting::ExpectHit;
using PhysicsTesting::ExpectVec;

class CircleCastTest : public PhysicsTesting::Physics2DTest {};

// A 100 x 100 box centred on (3000, 2000): faces at x = 2950 / 3050, y = 1950 / 2050.
TEST_F(CircleCastTest, HitsABoxFaceExactlyAtArenaCoordinates) {
    auto box = Box({3000, 2000}, {100, 100});

    // Straight at the left face: the centre stops one radius short of x = 2950.
    RaycastHit2D face = Physics2D::CircleCast({2800, 2010}, 10, {1, 0}, 500);
    ExpectHit(face, {2950, 2010}, {-1, 0}, {2940, 2010}, 140, 0.28f);
    EXPECT_EQ(face.collider.get(), box.get());

    // Slanted (0.6, 0.8) onto the bottom face: centre y reaches 1940 after 100.
    RaycastHit2D slanted = Physics2D::CircleCast({2980, 1860}, 10, {0.6f, 0.8f}, 300);
    ExpectHit(slanted, {3040, 1950}, {0, -1}, {3040, 1940}, 100, 100.0f / 300.0f);

    // Past the bottom-left corner (2950, 1950) 5 below it: the circle meets the
    // corner when 2950 - x = sqrt(10^2 - 5^2).
    RaycastHit2D corner = Physics2D::CircleCast({2800, 1945}, 10, {1, 0}, 500);
    float dx = std::sqrt(75.0f);
    ExpectHit(corner, {2950, 1950}, {-dx / 10, -0.5f}, {2950 - dx, 1945}, 150 - dx, (150 - dx) / 500);

    // The direction is normalised: (5, 0) casts the same as (1, 0).
    ExpectHit(Physics2D::CircleCast({2800, 2010}, 10, {5, 0}, 500), {2950, 2010}, {-1, 0}, {2940, 2010}, 140, 0.28f);
    // Out of reach, or aimed past it: nothing.
    EXPECT_FALSE(Physics2D::CircleCast({2800, 2010}, 10, {1, 0}, 139.9f));
    EXPECT_FALSE(Physics2D::CircleCast({2800, 2070}, 10, {1, 0}, 500));
}

TEST_F(CircleCastTest, HitsCirclesOnTheirTrueSurface) {
    // Circle of radius 20 at (1000, 1000); a radius-5 cast 10 above its centre
    // line meets it when the centres are 25 apart: 1000 - x = sqrt(25^2 - 10^2).
    Circle({1000, 1000}, 20);
    float dx = std::sqrt(525.0f);
    Vector2 centroid(1000 - dx, 1010);
    Vector2 normal(-dx / 25, 10.0f / 25);
    RaycastHit2D hit = Physics2D::CircleCast({900, 1010}, 5, {1, 0}, 200);
    ExpectHit(hit, centroid - normal * 5.0f, normal, centroid, 100 - dx, (100 - dx) / 200);
    // The point lies on the collider's circle.
    EXPECT_NEAR(Vector2::Distance(hit.point, {1000, 1000}), 20.0f, 1e-3f);

    // Head on: centres 25 apart.
    ExpectHit(Physics2D::CircleCast({900, 1000}, 5, {1, 0}, 200), {980, 1000}, {-1, 0}, {975, 1000}, 75, 0.375f);
}

TEST_F(CircleCastTest, FollowsTheObjectsRotationAndScale) {
    // A 100 x 100 box turned 45 degrees at (2000, 0): its left corner is at
    // x = 2000 - 50 sqrt(2), and a cast along the axis meets that corner.
    Box({2000, 0}, {100, 100}, 0, 45.0f);
    float corner = 2000.0f - 50.0f * std::sqrt(2.0f);
    ExpectHit(Physics2D::CircleCast({1800, 0}, 10, {1, 0}, 500), {corner, 0}, {-1, 0}, {corner - 10, 0},
              corner - 10 - 1800, (corner - 10 - 1800) / 500);

    // Scale (2, 3) on a 10 x 10 box offset by (1, 0): 20 x 30 centred 2 to the
    // right of the object at (500, 500), so its bottom face is y = 485.
    auto go = Place("scaled", {500, 500});
    go->transform()->localScale(Vector3(2, 3, 1));
    auto scaled = go->AddComponent<BoxCollider2D>();
    scaled->size({10, 10});
    scaled->offset({1, 0});
    ExpectHit(Physics2D::CircleCast({500, 400}, 5, {0, 1}, 200), {500, 485}, {0, -1}, {500, 480}, 80, 0.4f);
    EXPECT_FALSE(Physics2D::CircleCast({480, 400}, 5, {0, 1}, 200)) << "x = 480 is 7 left of the left face 492";
    ExpectHit(Physics2D::CircleCast({600, 500}, 5, {-1, 0}, 200), {512, 500}, {1, 0}, {517, 500}, 83, 0.415f);
}

TEST_F(CircleCastTest, EdgesAreHitFromBothSides) {
    Edge({100, 0}, {{0, -50}, {0, 50}});
    ExpectHit(Physics2D::CircleCast({0, 0}, 10, {1, 0}, 200), {100, 0}, {-1, 0}, {90, 0}, 90, 0.45f);
    ExpectHit(Physics2D::CircleCast({200, 0}, 10, {-1, 0}, 200), {100, 0}, {1, 0}, {110, 0}, 90, 0.45f);
    // Past its end (100, 50): the circle meets the end point.
    float dy = std::sqrt(100.0f - 25.0f);
    ExpectHit(Physics2D::CircleCast({100 - dy - 50, 55}, 10, {1, 0}, 200), {100, 50}, {-dy / 10, 0.5f},
              {100 - dy, 55}, 50, 0.25f);
}

// The U: 300 x 300 at (2000, -1000) with a notch x in [2100, 2200], y from -900 up.
TEST_F(CircleCastTest, GrazesAConcaveNotchAndMeetsItsCorners) {
    auto u = Polygon({2000, -1000}, UShape(100));
    ASSERT_GT(u->shapeCount(), 1) << "a U needs several convex pieces";

    // Radius 49.5 straight down the notch's middle clears both walls by 0.5 and
    // lands on its floor y = -900.
    ExpectHit(Physics2D::CircleCast({2150, -500}, 49.5f, {0, -1}, 1000), {2150, -900}, {0, 1}, {2150, -850.5f}, 350.5f,
              0.3505f);
    // Ten to the right it meets the notch's top-right corner (2200, -700):
    // 40 across, so sqrt(49.5^2 - 40^2) above it.
    float dy = std::sqrt(49.5f * 49.5f - 40.0f * 40.0f);
    ExpectHit(Physics2D::CircleCast({2160, -500}, 49.5f, {0, -1}, 1000), {2200, -700}, {-40 / 49.5f, dy / 49.5f},
              {2160, -700 + dy}, 200 - dy, (200 - dy) / 1000);
    // Across the whole U through all its pieces: one result for the collider.
    auto all = Physics2D::CircleCastAll({1800, -950}, 10, {1, 0}, 1000);
    ASSERT_EQ(all.size(), 1u);
    ExpectHit(all[0], {2000, -950}, {-1, 0}, {1990, -950}, 190, 0.19f);
}

TEST_F(CircleCastTest, ManyVertexPolygonsAnswerAtTheirCorners) {
    // 60-point circle of radius 100 at (-1500, 800): a corner sits at angle 180.
    std::vector<Vector2> ring;
    for (int i = 0; i < 60; ++i) {
        double a = i * 6.0 * 3.14159265358979323846 / 180.0;
        ring.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
    }
    auto tile = Polygon({-1500, 800}, ring);
    EXPECT_GE(tile->shapeCount(), 8);
    ExpectHit(Physics2D::CircleCast({-1900, 800}, 10, {1, 0}, 1000), {-1600, 800}, {-1, 0}, {-1610, 800}, 290, 0.29f);
}

TEST_F(CircleCastTest, StartingInsideReportsDistanceZeroAgainstTheDirection) {
    Polygon({2000, -1000}, UShape(100));
    // Centre inside the U's base.
    ExpectHit(Physics2D::CircleCast({2150, -950}, 10, {0, 1}, 100), {2150, -950}, {0, -1}, {2150, -950}, 0, 0);
    // Centre outside, circle across the base's bottom side: the point is the
    // collider's nearest point to the origin.
    ExpectHit(Physics2D::CircleCast({2150, -1005}, 10, {1, 0}, 100), {2150, -1000}, {-1, 0}, {2150, -1005}, 0, 0);
}

TEST_F(CircleCastTest, StartingAtContactDistanceIsATouchNotAFault) {
    Box({3000, 2000}, {100, 100});
    // Exactly one radius from the face, toward it and away from it: touching counts.
    ExpectHit(Physics2D::CircleCast({2940, 2010}, 10, {1, 0}, 100), {2950, 2010}, {-1, 0}, {2940, 2010}, 0, 0);
    ExpectHit(Physics2D::CircleCast({2940, 2010}, 10, {-1, 0}, 100), {2950, 2010}, {1, 0}, {2940, 2010}, 0, 0);
    // A hair short of contact (inside Box2D's own tolerance): a true hit at that hair.
    float start = 2939.999f;
    RaycastHit2D hair = Physics2D::CircleCast({start, 2010}, 10, {1, 0}, 100);
    ExpectHit(hair, {2950, 2010}, {-1, 0}, {2940, 2010}, 2940 - start, (2940 - start) / 100, 3e-4f);
    EXPECT_GT(hair.distance, 0.0f);
}

TEST_F(CircleCastTest, ZeroRadiusCastsARay) {
    Box({3000, 2000}, {100, 100});
    Circle({1000, 1000}, 20);
    ExpectHit(Physics2D::CircleCast({2800, 2010}, 0, {1, 0}, 500), {2950, 2010}, {-1, 0}, {2950, 2010}, 150, 0.3f);
    // Into the circle 10 above its centre line: 1000 - x = sqrt(20^2 - 10^2).
    float dx = std::sqrt(300.0f);
    ExpectHit(Physics2D::CircleCast({900, 1010}, 0, {1, 0}, 200), {1000 - dx, 1010}, {-dx / 20, 0.5f}, {1000 - dx, 1010},
              100 - dx, (100 - dx) / 200);
    // From inside: distance 0.
    ExpectHit(Physics2D::CircleCast({3000, 2000}, 0, {0, 1}, 500), {3000, 2000}, {0, -1}, {3000, 2000}, 0, 0);
}

TEST_F(CircleCastTest, DegenerateCastsReportNothingAndBadInputIsRefused) {
    Box({100, 0}, {10, 10});
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 10, {1, 0}, 0));
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 10, {1, 0}, -5));
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 10, {0, 0}, 500));
    // A cast of distance 0 reports nothing even from inside.
    EXPECT_FALSE(Physics2D::CircleCast({100, 0}, 10, {1, 0}, 0));
    EXPECT_THROW(Physics2D::CircleCast({0, 0}, -1, {1, 0}, 500), ArgumentException);
    EXPECT_THROW(Physics2D::CircleCast({std::nanf(""), 0}, 1, {1, 0}, 500), ArgumentException);
    EXPECT_THROW(Physics2D::CircleCast({0, 0}, 1, {1, std::nanf("")}, 500), ArgumentException);
    EXPECT_THROW(Physics2D::CircleCast({0, 0}, 1, {1, 0}, std::nanf("")), ArgumentException);
}

TEST_F(CircleCastTest, AnEndlessCastReachesEverythingWithFractionZero) {
    Box({3000, 2000}, {100, 100});
    RaycastHit2D hit = Physics2D::CircleCast({-4000, 2010}, 10, {1, 0});
    ExpectHit(hit, {2950, 2010}, {-1, 0}, {2940, 2010}, 6940, 0);
}

TEST_F(CircleCastTest, HitsAreSortedByDistanceThenCreationAndCutToTheBuffer) {
    // Twenty 10 x 10 boxes along the x axis, made farthest first: box i at
    // x = 100 + 50 i is met after 100 + 50 i - 5 - 1.
    std::vector<Ref<BoxCollider2D>> boxes(20);
    for (int i = 19; i >= 0; --i) boxes[i] = Box({100.0f + 50 * i, 0}, {10, 10});

    std::vector<RaycastHit2D> buffer(16);
    int32_t n = Physics2D::CircleCastNonAlloc({0, 0}, 1, {1, 0}, buffer, 2000);
    ASSERT_EQ(n, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(buffer[i].collider.get(), boxes[i].get()) << i;
        EXPECT_NEAR(buffer[i].distance, 94.0f + 50 * i, 1e-3f) << i;
    }
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 2000).size(), 20u);
    // A smaller buffer keeps the nearest; slots past the count stay untouched.
    std::vector<RaycastHit2D> three(4);
    ASSERT_EQ(Physics2D::CircleCastNonAlloc({0, 0}, 1, {1, 0}, std::span(three).first(3), 2000), 3);
    EXPECT_EQ(three[2].collider.get(), boxes[2].get());
    EXPECT_FALSE(three[3]);

    // Equal distances: the collider made first comes first.
    auto first = Box({-300, 0}, {10, 10});
    auto second = Box({-300, 0}, {10, 10});
    auto ties = Physics2D::CircleCastAll({0, 0}, 1, {-1, 0}, 1000);
    ASSERT_EQ(ties.size(), 2u);
    EXPECT_EQ(ties[0].collider.get(), first.get());
    EXPECT_EQ(ties[1].collider.get(), second.get());
    EXPECT_EQ(ties[0].distance, ties[1].distance);
}

TEST_F(CircleCastTest, LayerMasksUseAllThirtyTwoLayers) {
    auto ignored = Box({50, 0}, {10, 10}, 2);
    auto layer20 = Box({100, 0}, {10, 10}, 20);
    auto layer31 = Box({200, 0}, {10, 10}, 31);
    auto layer0 = Box({300, 0}, {10, 10}, 0);
    auto layer4 = Box({400, 0}, {10, 10}, 4);
    auto colliders = [](const std::vector<RaycastHit2D>& hits) {
        std::vector<Collider2D*> out;
        for (const auto& h : hits) out.push_back(h.collider.get());
        return out;
    };
    // Layer 20 is not layer 4 (as a 16-bit filter would have it).
    EXPECT_EQ(colliders(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000, 1 << 20)),
              (std::vector<Collider2D*>{layer20.get()}));
    EXPECT_EQ(colliders(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000, static_cast<int32_t>(1u << 31))),
              (std::vector<Collider2D*>{layer31.get()}));
    // The default mask leaves out Ignore Raycast only.
    EXPECT_EQ(colliders(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000)),
              (std::vector<Collider2D*>{layer20.get(), layer31.get(), layer0.get(), layer4.get()}));
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000, Physics2D::AllLayers).size(), 5u);
    EXPECT_TRUE(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000, 0).empty());
    // The layer is read at query time.
    layer0->gameObject()->layer(20);
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 1, {1, 0}, 1000, 1 << 20).size(), 2u);
    (void)ignored;
}

TEST_F(CircleCastTest, TriggersAreReported) {
    auto trigger = Box({100, 0}, {10, 10});
    trigger->isTrigger(true);
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 1, {1, 0}, 500);
    EXPECT_EQ(hit.collider.get(), trigger.get());
}

} // namespace
