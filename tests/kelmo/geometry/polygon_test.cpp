#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "support/LogCapture.h"

using Engine::List;
using Engine::RaycastHit2D;
using Engine::Ray;
using Engine::Vector2;
using Engine::Vector3;
namespace Z2 = Kelmo::ZeRere2D;
using Path = Kelmo::ZeRere2D::Path;

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

Path Square() { return Path{{0, 0}, {2, 0}, {2, 2}, {0, 2}}; }
Path ClockwiseSquare() { return Path{{0, 0}, {0, 2}, {2, 2}, {2, 0}}; }

// Exact point lists: the slicing and hull results are copies of input points.
void ExpectPoints(const Path& actual, const std::vector<Vector2>& expected) {
    ASSERT_EQ(actual.Count(), static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[static_cast<int32_t>(i)].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[static_cast<int32_t>(i)].y, expected[i].y) << "point " << i;
    }
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// --- point and shape tests ---

TEST(ZeRere2DPolygonTest, PointInPolygonCountsLeftAndBottomEdgesOnly) {
    const std::pair<Vector2, bool> cases[] = {
        {{1, 1}, true},  {{0, 1}, true},  {{1, 0}, true},  {{0, 0}, true},
        {{2, 1}, false}, {{1, 2}, false}, {{2, 2}, false}, {{3, 1}, false},
    };
    for (const Path& square : {Square(), ClockwiseSquare()})
        for (const auto& [point, inside] : cases)
            EXPECT_EQ(Z2::IsPointInPolygon(point, square), inside) << point.x << "," << point.y;
    EXPECT_FALSE(Z2::IsPointInPolygon(Vector2(0, 0), Path{}));
}

TEST(ZeRere2DPolygonTest, PointInPolygonUsesEvenOddForSelfOverlap) {
    // A pentagram: its centre is crossed twice on each side, so it is outside.
    Path star = Z2::GetCirclePath(Vector2(0, 0), 10.0f, 5);
    Path pentagram{star[0], star[2], star[4], star[1], star[3]};
    EXPECT_FALSE(Z2::IsPointInPolygon(Vector2(0, 0), pentagram));
    EXPECT_TRUE(Z2::IsPointInPolygon(Vector2(7, 0), pentagram));  // inside one tip
}

TEST(ZeRere2DPolygonTest, CircleAndTriangleTests) {
    EXPECT_TRUE(Z2::IsPointInCircle(Vector2(1, 0), Vector2(0, 0), 1.0f));  // the rim counts
    EXPECT_FALSE(Z2::IsPointInCircle(Vector2(1.0001f, 0), Vector2(0, 0), 1.0f));

    struct TriangleCase {
        Vector2 point, a, b, c;
        bool inside;
    };
    const TriangleCase cases[] = {
        {{0, 0}, {0, 0}, {1, 0}, {0, 1}, true},          // a corner
        {{0, 0}, {0, 0}, {0, 1}, {1, 0}, true},          // clockwise triangle
        {{0.5f, 0.5f}, {0, 0}, {1, 0}, {0, 1}, true},    // on the hypotenuse
        {{0.25f, 0.25f}, {0, 0}, {0, 1}, {1, 0}, true},  // inside, clockwise
        {{0.6f, 0.6f}, {0, 0}, {1, 0}, {0, 1}, false},
        {{-0.1f, 0.5f}, {0, 0}, {0, 1}, {1, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Z2::IsPointInTriangle(c.point, c.a, c.b, c.c), c.inside) << c.point.x;
}

TEST(ZeRere2DPolygonTest, ClockwiseTurns) {
    EXPECT_FALSE(Z2::ArePointsClockwise({0, 0}, {1, 0}, {0, 1}));
    EXPECT_TRUE(Z2::ArePointsClockwise({0, 0}, {0, 1}, {1, 0}));
    EXPECT_FALSE(Z2::ArePointsClockwise({0, 0}, {1, 1}, {2, 2}));
}

TEST(ZeRere2DPolygonTest, CircleLineOverlapFillsClosestPoint) {
    Vector2 closest(9, 9);
    EXPECT_FALSE(Z2::CircleLineOverlap({0, 2}, 1.0f, {-1, 0}, {1, 0}, closest));
    EXPECT_EQ(closest, Vector2(0, 0));
    EXPECT_TRUE(Z2::CircleLineOverlap({0, 2}, 2.0f, {-1, 0}, {1, 0}, closest));  // touching
    EXPECT_TRUE(Z2::CircleLineOverlap({3, 0}, 2.0f, {-1, 0}, {1, 0}, closest));  // past the end
    EXPECT_EQ(closest, Vector2(1, 0));
}

TEST(ZeRere2DPolygonTest, CirclePolyOverlapHitsNearestEdge) {
    struct Case {
        Vector2 center;
        float radius;
        bool overlap;
        Vector2 point;
        float distance;
        Vector2 centroid;
        Vector2 normal;
    };
    const Case cases[] = {
        // Touching the right edge from outside: the circle already rests there.
        {{3, 1}, 1.0f, true, {2, 1}, 1.0f, {3, 1}, {1, 0}},
        // Clear of the square: no overlap, the nearest edge still reported.
        {{1, 4}, 1.0f, false, {1, 2}, 2.0f, {1, 3}, {0, 1}},
        // Near a corner: the tie at the corner points from the corner to the centre.
        {{3, 3}, 2.0f, true, {2, 2}, std::sqrt(2.0f), {2 + std::sqrt(2.0f), 2 + std::sqrt(2.0f)},
         {std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const Path& square : {Square(), ClockwiseSquare()}) {
        for (const auto& c : cases) {
            RaycastHit2D hit;
            EXPECT_EQ(Z2::CirclePolyOverlap(c.center, c.radius, square, hit), c.overlap) << c.center.x << "," << c.center.y;
            ExpectNear(hit.point, c.point);
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
            ExpectNear(hit.centroid, c.centroid);
            ExpectNear(hit.normal, c.normal);
        }
    }
}

TEST(ZeRere2DPolygonTest, CirclePolyOverlapWithTheCentreInside) {
    // No edge reached: the centre inside decides. Every edge ties at distance 1,
    // so the last edge (0, 2)-(0, 0) gives the point.
    RaycastHit2D hit;
    EXPECT_TRUE(Z2::CirclePolyOverlap({1, 1}, 0.1f, Square(), hit));
    ExpectNear(hit.point, {0, 1});
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);
    ExpectNear(hit.centroid, {0.1f, 1});
    // The tie's direction (corner to centre) points inwards, so its resting place
    // lies inside: the reported normal is turned to point away from the polygon.
    ExpectNear(hit.normal, {-1, 0});

    EXPECT_TRUE(Z2::CirclePolyOverlap({1.5f, 1.5f}, 1.0f, Square(), hit));
    ExpectNear(hit.point, {1.5f, 2});
    ExpectNear(hit.centroid, {1.5f, 1});
    ExpectNear(hit.normal, {0, 1});
}

TEST(ZeRere2DPolygonTest, CirclePolyOverlapOnEmptyPolygon) {
    RaycastHit2D hit;
    hit.point = Vector2(5, 5);
    EXPECT_FALSE(Z2::CirclePolyOverlap({0, 0}, 1.0f, Path{}, hit));
    EXPECT_FLOAT_EQ(hit.distance, std::sqrt(kFloatMax));
    EXPECT_EQ(hit.point, Vector2(0, 0));
    EXPECT_EQ(hit.centroid, Vector2(0, 0));
}

TEST(ZeRere2DPolygonTest, LinesConnectedAndAngleBetween) {
    EXPECT_TRUE(Z2::AreLinesConnected({0, 0}, {1, 0}, {1, 0.000001f}, {2, 2}));  // approximate equality
    EXPECT_FALSE(Z2::AreLinesConnected({0, 0}, {1, 0}, {1, 0.001f}, {2, 2}));

    struct AngleCase {
        Vector2 a1, a2, b1, b2;
        float degrees;
    };
    const AngleCase cases[] = {
        {{0, 0}, {1, 0}, {0, 0}, {0, 1}, 90.0f},   // a1 = b1
        {{1, 0}, {0, 0}, {0, 1}, {0, 0}, 90.0f},   // a2 = b2
        {{0, 0}, {1, 0}, {-1, 0}, {0, 0}, 180.0f}, // a1 = b2
        {{1, 0}, {0, 0}, {0, 0}, {1, 1}, 45.0f},   // a2 = b1
    };
    for (const auto& c : cases) EXPECT_NEAR(Z2::GetAngleBetweenLines(c.a1, c.a2, c.b1, c.b2), c.degrees, 1e-3f);

    Testing::LogCapture log;
    EXPECT_TRUE(std::isnan(Z2::GetAngleBetweenLines({0, 0}, {1, 0}, {5, 5}, {6, 6})));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(std::isnan(Z2::GetAngleBetweenLines({0, 0}, {0, 0}, {0, 0}, {1, 1})));  // zero length
}

TEST(ZeRere2DPolygonTest, InRectTestsOnlyTheOtherAxisOfFlatBoxes) {
    struct Case {
        Vector2 point, c1, c2;
        bool inside;
    };
    const Case cases[] = {
        {{7, 1}, {1, 0}, {1, 2}, true},   // vertical box: x not tested
        {{1, 5}, {1, 0}, {1, 2}, false},
        {{1, 9}, {0, 3}, {2, 3}, true},   // horizontal box: y not tested
        {{3, 3}, {0, 3}, {2, 3}, false},
        {{1, 1}, {2, 2}, {0, 0}, true},   // corners in any order
        {{2, 2}, {0, 0}, {2, 2}, true},   // edges count
        {{2.001f, 1}, {0, 0}, {2, 2}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Z2::InRect(c.point, c.c1, c.c2), c.inside) << c.point.x << "," << c.point.y;
}

// --- intersections and slicing ---

TEST(ZeRere2DPolygonTest, LineIntersection) {
    struct Case {
        Vector2 a1, a2, b1, b2;
        std::optional<Vector2> expected;
    };
    const Case cases[] = {
        {{0, 0}, {2, 0}, {2, 0}, {2, 2}, Vector2(2, 0)},  // touching ends
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, Vector2(1, 1)},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, std::nullopt},   // overlapping collinear
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, std::nullopt},  // lines cross beyond the first segment
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, std::nullopt},   // parallel
    };
    for (const auto& c : cases) {
        auto q = Z2::GetLineIntersection(c.a1, c.a2, c.b1, c.b2);
        ASSERT_EQ(q.has_value(), c.expected.has_value());
        if (q) ExpectNear(*q, *c.expected);
    }
    ExpectPoints(Z2::GetLinePolyIntersections({1, -1}, {1, 3}, Square()), {{1, 0}, {1, 2}});
    EXPECT_EQ(Z2::GetLinePolyIntersections({1, -1}, {1, 3}, Path{}).Count(), 0);
    // Through a corner: both edges of the corner find it.
    EXPECT_EQ(Z2::GetLinePolyIntersections({-1, -1}, {3, 3}, Square()).Count(), 4);
}

TEST(ZeRere2DPolygonTest, SliceSquareInTwoAndGrowTheCallersList) {
    Path square = Square();
    List<Path> pieces = Z2::SlicePolygon(square, {1, -1}, {1, 3});
    ASSERT_EQ(pieces.Count(), 2);
    ExpectPoints(pieces[0], {{1, 0}, {2, 0}, {2, 2}, {1, 2}});
    ExpectPoints(pieces[1], {{1, 2}, {0, 2}, {0, 0}, {1, 0}});
    ExpectPoints(square, {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}});
}

TEST(ZeRere2DPolygonTest, SliceFromTheOtherSideStartsAtTheNearestCut) {
    Path square = Square();
    List<Path> pieces = Z2::SlicePolygon(square, {1, 3}, {1, -1});
    ASSERT_EQ(pieces.Count(), 2);
    // The cut nearest the start, (1, 2), opens the first piece.
    ExpectPoints(pieces[0], {{1, 2}, {0, 2}, {0, 0}, {1, 0}});
    ExpectPoints(pieces[1], {{1, 0}, {2, 0}, {2, 2}, {1, 2}});
}

TEST(ZeRere2DPolygonTest, SliceThatDoesNotCutReturnsThePolygon) {
    struct Case {
        Vector2 start, end;
        std::vector<Vector2> callerAfter;
    };
    const Case cases[] = {
        // Start inside: returned unchanged before any cut is looked for.
        {{1, 1}, {1, 3}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // Misses the square.
        {{5, -1}, {5, 3}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // Both ends outside, but the segment only touches a corner: one cut
        // point, inserted into the caller's list, and the polygon comes back.
        {{3, 1}, {1, 3}, {{0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}}},
    };
    for (const auto& c : cases) {
        Path square = Square();
        List<Path> pieces = Z2::SlicePolygon(square, c.start, c.end);
        ASSERT_EQ(pieces.Count(), 1);
        ExpectPoints(square, c.callerAfter);
        ExpectPoints(pieces[0], c.callerAfter);
    }
}

TEST(ZeRere2DPolygonTest, SliceConcaveShapeIntoThreePieces) {
    // A U shape cut straight across both arms gives three pieces.
    Path u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    List<Path> pieces = Z2::SlicePolygon(u, {-1, 2}, {4, 2});
    ASSERT_EQ(pieces.Count(), 3);
    float total = 0.0f;
    for (const Path& piece : pieces) total += Z2::GetArea(piece);
    EXPECT_NEAR(total, 7.0f, 1e-4f);
    // The first pair (0, 2)-(1, 2) is matched the other way round; the bottom and
    // the right arm follow.
    ExpectPoints(pieces[0], {{1, 2}, {1, 3}, {0, 3}, {0, 2}});
    EXPECT_FLOAT_EQ(Z2::GetArea(pieces[1]), 5.0f);
    ExpectPoints(pieces[2], {{3, 2}, {3, 3}, {2, 3}, {2, 2}});
    EXPECT_EQ(u.Count(), 12);  // four cut points inserted
}

TEST(ZeRere2DPolygonTest, SlicePolygonsKeepsPolygonsCrossedOnce) {
    List<Path> polygons{Square(), Path{{5, 0}, {7, 0}, {7, 2}, {5, 2}}};
    // Ends inside the first square after one crossing; misses the second.
    List<Path> once = Z2::SlicePolygons(polygons, {1, -1}, {1, 1});
    ASSERT_EQ(once.Count(), 2);
    ExpectPoints(once[0], {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(polygons[0].Count(), 4);  // not sliced, so nothing inserted

    List<Path> sliced = Z2::SlicePolygons(polygons, {1, -1}, {1, 3});
    ASSERT_EQ(sliced.Count(), 3);
    ExpectPoints(sliced[2], {{5, 0}, {7, 0}, {7, 2}, {5, 2}});
    EXPECT_EQ(polygons[0].Count(), 6);  // the sliced polygon holds its cut points
}

// --- ray casts ---

TEST(ZeRere2DPolygonTest, RaycastLineFillsHitEvenWhenMissing) {
    struct Case {
        Vector3 direction;
        Vector2 a, b;
        bool result;
        Vector2 point, normal;
    };
    const Case cases[] = {
        {{1, 0, 0}, {2, -1}, {2, 1}, true, {2, 0}, {-2, 0}},
        {{-1, 0, 0}, {2, -1}, {2, 1}, false, {2, 0}, {2, 0}},  // behind the origin
        {{1, 0, 0}, {2, 0}, {3, 0}, false, {0, 0}, {1, 0}},    // parallel: origin and direction
        {{1, 0, 0}, {2, 1}, {2, 3}, false, {2, 0}, {-2, 0}},   // past the segment's end
        {{1, 0, 0}, {2, 0}, {2, 3}, true, {2, 0}, {-3, 0}},    // the end counts
    };
    for (const auto& c : cases) {
        RaycastHit2D hit;
        EXPECT_EQ(Z2::RaycastLine(Ray(Vector3(0, 0, 0), c.direction), c.a, c.b, hit), c.result);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
    }
}

TEST(ZeRere2DPolygonTest, RaycastPolygonTakesFirstEdgeInVertexOrder) {
    RaycastHit2D hit;
    EXPECT_TRUE(Z2::RaycastPolygon(Ray(Vector3(-1, 1, 0), Vector3(1, 0, 0)), Square(), hit));
    ExpectNear(hit.point, {2, 1});  // the far side
    EXPECT_FALSE(Z2::RaycastPolygon(Ray(Vector3(-1, 5, 0), Vector3(1, 0, 0)), Square(), hit));
    ExpectNear(hit.point, {-1, 5});
    ExpectNear(hit.normal, {1, 0});
}

// --- areas, centres and sampling ---

TEST(ZeRere2DPolygonTest, AreasForEitherWinding) {
    EXPECT_FLOAT_EQ(Z2::GetTriangleArea({0, 0}, {1, 0}, {0, 1}), 0.5f);
    EXPECT_FLOAT_EQ(Z2::GetTriangleArea({0, 0}, {0, 1}, {1, 0}), -0.5f);

    Path l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    Path lReversed{{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}};
    const std::pair<Path, float> cases[] = {
        {Square(), 4.0f}, {ClockwiseSquare(), 4.0f}, {l, 5.0f}, {lReversed, 5.0f},
        {Path{{0, 0}, {1, 1}}, 0.0f}, {Path{}, 0.0f},
        {Path{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},  // a collinear point
    };
    for (const auto& [polygon, area] : cases) EXPECT_FLOAT_EQ(Z2::GetArea(polygon), area) << polygon.Count();
}

TEST(ZeRere2DPolygonTest, CentreIsTheAreaCentroid) {
    ExpectNear(Z2::GetCenter(Square()), {1, 1});
    ExpectNear(Z2::GetCenter(ClockwiseSquare()), {1, 1});
    ExpectNear(Z2::GetCenter(Path{{0, 0}, {4, 0}, {0, 4}}), {4.0f / 3.0f, 4.0f / 3.0f});
    ExpectNear(Z2::GetCenter(Path{{0, 4}, {4, 0}, {0, 0}}), {4.0f / 3.0f, 4.0f / 3.0f});
    // The L: two rectangles of areas 3 and 2 with centres (1.5, 0.5) and (0.5, 2).
    ExpectNear(Z2::GetCenter(Path{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}), {1.1f, 1.1f});

    EXPECT_THROW(Z2::GetCenter(Path{}), Engine::ArgumentOutOfRangeException);
    Vector2 flat = Z2::GetCenter(Path{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(std::isfinite(flat.x));
}

TEST(ZeRere2DPolygonTest, RandomPointsStayInTheTriangle) {
    Engine::Random::InitState(12345);
    Vector2 a(0, 0), b(4, 0), c(1, 3);
    float meanX = 0.0f, meanY = 0.0f;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        Vector2 p = Z2::GetRandomPointInTriangle(a, b, c);
        ASSERT_TRUE(Z2::IsPointInTriangle(p, a, b, c)) << p.x << "," << p.y;
        meanX += p.x;
        meanY += p.y;
    }
    // Uniform: the mean tends to the centroid (5/3, 1).
    EXPECT_NEAR(meanX / kDraws, 5.0f / 3.0f, 0.1f);
    EXPECT_NEAR(meanY / kDraws, 1.0f, 0.1f);

    // Exactly two draws per point.
    Engine::Random::ResetDrawCount();
    Z2::GetRandomPointInTriangle(a, b, c);
    EXPECT_EQ(Engine::Random::drawCount(), 2);
}

TEST(ZeRere2DPolygonTest, ClosestVertex) {
    RaycastHit2D hit;
    EXPECT_EQ(Z2::GetClosestVertex(Square(), {1.9f, 1.8f}, hit), 2);
    EXPECT_NEAR(hit.distance, std::sqrt(0.05f), 1e-6f);
    EXPECT_EQ(hit.point, Vector2(2, 2));
    EXPECT_EQ(hit.centroid, Vector2(2, 2));
    EXPECT_EQ(Z2::GetClosestVertex(Square(), {1, 1}, hit), 0);  // equals: the lower index
    EXPECT_EQ(Z2::GetClosestVertex(Path{}, {1, 1}, hit), -1);
    EXPECT_EQ(hit.distance, Engine::Mathf::Infinity);
}

TEST(ZeRere2DPolygonTest, ConvexHullKeepsCollinearPointsAndSortsTheInput) {
    struct Case {
        std::vector<Vector2> points;
        std::vector<Vector2> hull;
    };
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {{{0, 0}, {0, 1}, {0, 2}, {1, 1}}, {{0, 0}, {1, 1}, {0, 2}, {0, 1}}},
        {{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {{{3, 3}}, {{3, 3}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Path points(c.points);
        ExpectPoints(Z2::GetConvexHull(points), c.hull);
    }
    Path unsorted{{2, 2}, {0, 1}, {0, 0}, {2, 0}};
    Z2::GetConvexHull(unsorted);
    ExpectPoints(unsorted, {{0, 0}, {0, 1}, {2, 0}, {2, 2}});
}

TEST(ZeRere2DPolygonTest, CirclePath) {
    Path circle = Z2::GetCirclePath({0, 0}, 1.0f, 4);
    ASSERT_EQ(circle.Count(), 4);
    ExpectNear(circle[0], {1, 0});
    ExpectNear(circle[1], {0, 1});
    ExpectNear(circle[2], {-1, 0});
    ExpectNear(circle[3], {0, -1});
    ExpectNear(Z2::GetCirclePath({5, 5}, 2.0f, 3)[1], Vector2(5, 5) + Z2::GetVector(120.0f, 2.0f));
    EXPECT_EQ(Z2::GetCirclePath({0, 0}, 1.0f, 0).Count(), 0);
    EXPECT_EQ(Z2::GetCirclePath({0, 0}, 1.0f, -3).Count(), 0);
}

} // namespace
