/*
 * Pins the numeric behaviour of a set of 2D helpers: angles in degrees, snapping and clamping,
 * vectors, measurements along paths, nearest-edge searches, line rasterising and debug drawing.
 * Most tests feed small hand-worked inputs and compare exactly, falling back on a tolerance where
 * trigonometry is involved. Ties, rounding halves, zero lengths and empty paths get their own
 * cases, since callers can depend on how those fall. The random generator and the recorded debug
 * lines are global state, so tests reset them before counting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/text/OverflowException.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRereMath.h"

using Engine::List;
using Engine::RaycastHit2D;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
namespace Z2 = Kelmo::ZeRere2D;
using Path = Kelmo::ZeRere2D::Path;

namespace {

// NaN compares false with everything, so a search for a smaller distance never accepts it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Converts to a std::vector so that one comparison checks both the cells and their order.
std::vector<Vector2Int> Cells(const List<Vector2Int>& cells) { return cells.ToArray(); }

TEST(ZeRere2DTest, DirectionTablesRunCounterClockwiseFromPlusX) {
    EXPECT_EQ(Z2::fourDirections[0], Vector2Int(1, 0));
    EXPECT_EQ(Z2::fourDirections[1], Vector2Int(0, 1));
    EXPECT_EQ(Z2::fourDirections[3], Vector2Int(0, -1));
    for (std::size_t i = 0; i < Z2::eightDirections.size(); ++i) {
        Vector2 d = Z2::eightDirections[i];
        // Angles past half a turn come out negative: index 5 gives 225, which wraps to -135. Index
        // 4 has to stay at 180 rather than become -180.
        EXPECT_FLOAT_EQ(Z2::GetAngle(d), Kelmo::ZeRere::WrapAngle(45.0f * static_cast<float>(i))) << i;
    }
    EXPECT_EQ(Z2::eightDirections[5], Vector2Int(-1, -1));  // diagonals not normalised
}

TEST(ZeRere2DTest, GetAngleOfDirections) {
    // Results lie above -180 and go up to 180. A vector as short as 0.000005 counts as having no
    // direction, so even one pointing along y gives 0 instead of 90.
    const std::pair<Vector2, float> cases[] = {
        {{0, 0}, 0.0f},         {{-1, 0}, 180.0f}, {{0, -1}, -90.0f}, {{0.000005f, 0}, 0.0f},
        {{0, 0.000005f}, 0.0f}, {{1, 1}, 45.0f},   {{0, 3}, 90.0f},   {{-2, -2}, -135.0f},
    };
    for (const auto& [d, angle] : cases) EXPECT_FLOAT_EQ(Z2::GetAngle(d), angle) << d.x << "," << d.y;
    EXPECT_FLOAT_EQ(Z2::GetAngle(Z2::GetQuaternion(270.0f)), -90.0f);
    EXPECT_FLOAT_EQ(Z2::GetAngle(Z2::GetQuaternion(30.0f)), 30.0f);
    EXPECT_FLOAT_EQ(Z2::GetAngleDiff(Vector2(0, 0), Vector2(1, 0)), 180.0f);  // from b to a
    EXPECT_EQ(Z2::GetAngleDiff(Vector2(2, 2), Vector2(2, 2)), 0.0f);
}

TEST(ZeRere2DTest, GetVectorAndRotation) {
    ExpectNear(Z2::GetVector(0.0f, 2.0f), Vector2(2, 0));
    ExpectNear(Z2::GetVector(90.0f, 1.0f), Vector2(0, 1));
    ExpectNear(Z2::GetVector(-135.0f, std::sqrt(2.0f)), Vector2(-1, -1));
    // The offset from the pivot is (1, 0); a positive quarter turn makes it (0, 1), and adding the
    // pivot (1, 1) gives (1, 2).
    ExpectNear(Z2::RotatePointAroundOrigin(Vector2(2, 1), Vector2(1, 1), 90.0f), Vector2(1, 2));
    ExpectNear(Z2::RotatePointAroundOrigin(Vector2(2, 1), Vector2(1, 1), -90.0f), Vector2(1, 0));
    // The flag picks the clockwise perpendicular; false gives the counter-clockwise one. Length is
    // kept either way.
    EXPECT_EQ(Z2::GetPerpendicularVector(Vector2(1, 0), true), Vector2(0, -1));
    EXPECT_EQ(Z2::GetPerpendicularVector(Vector2(1, 0), false), Vector2(0, 1));
    EXPECT_EQ(Z2::GetPerpendicularVector(Vector2(3, 4), false).magnitude(), 5.0f);
}

TEST(ZeRere2DTest, SnapAngleRoundsHalfToEvenAndDoesNotWrap) {
    // Four steps are 90 degrees each. 45 is half a step and goes to the even 0, while 135 is one
    // and a half and goes to the even 2, giving 180. 359 rounds to four steps and is left at 360.
    const std::pair<float, float> cases[] = {{45.0f, 0.0f}, {135.0f, 180.0f}, {-45.0f, 0.0f}, {359.0f, 360.0f}, {44.0f, 0.0f},
                                             {46.0f, 90.0f}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Z2::SnapAngle(in, 4), out) << in;
    EXPECT_EQ(Z2::SnapAngle(5.625f, 32), 0.0f);    // exactly half a step: even
    EXPECT_EQ(Z2::SnapAngle(16.875f, 32), 22.5f);  // one and a half steps: even (2)
}

TEST(ZeRere2DTest, SnapDirection) {
    EXPECT_EQ(Z2::SnapDirection(Vector2(0, 0), 32), Vector2(1, 0));
    // With 32 steps the switch lies at 5.625 degrees. A slope of 0.05 is about 2.9 degrees and
    // snaps to 0; the 0.1 below is about 5.7 and moves up to 11.25.
    EXPECT_EQ(Z2::SnapDirection(Vector2(1, 0.05f), 32), Vector2(1, 0));
    ExpectNear(Z2::SnapDirection(Vector2(1, 0.1f), 32), Z2::GetVector(11.25f, 1.0f));
    ExpectNear(Z2::SnapDirection(Vector2(0.2f, 1), 4), Vector2(0, 1));
    // About -133 degrees is nearer to -90 than to -180, so the result points down. It has unit
    // length whatever the input's length.
    ExpectNear(Z2::SnapDirection(Vector2(-3, -3.2f), 4), Vector2(0, -1));
}

TEST(ZeRere2DTest, ClampAngleTakesTheNearerBound) {
    struct Case {
        float angle, min, max, expected;
    };
    // Nearness is measured around the circle: 170 is 80 from the upper bound but 100 from -90, so
    // it goes to 90. Both 180 and -180 are equally far from the two bounds, and the upper one
    // wins. 370 is first wrapped to 10, which is in range.
    const Case cases[] = {
        {170, -90, 90, 90}, {-170, -90, 90, -90}, {180, -90, 90, 90}, {370, 0, 90, 10},
        {45, -90, 90, 45},  {-100, 0, 90, 0},     {-180, -90, 90, 90},
    };
    for (const auto& c : cases) EXPECT_EQ(Z2::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(ZeRere2DTest, RandomDirectionIsAUnitVectorFromOneDraw) {
    Engine::Random::InitState(3);
    // The draw counter is shared, so it is cleared right before the call being measured.
    Engine::Random::ResetDrawCount();
    Vector2 d = Z2::GetRandomDir();
    EXPECT_EQ(Engine::Random::drawCount(), 1);
    EXPECT_NEAR(d.magnitude(), 1.0f, 1e-6f);
    // Sets the generator's state by hand so that the next draw, and with it the direction, is
    // known.
    Engine::Random::state({0u, 1u, 1u, 0u});
    ExpectNear(Z2::GetRandomDir(), Vector2(1, 0));
}

TEST(ZeRere2DTest, VectorsAndPoints) {
    EXPECT_EQ(Z2::MultX(Vector2(2, 3), 2.0f), Vector2(4, 3));
    EXPECT_EQ(Z2::MultY(Vector2(2, 3), -1.0f), Vector2(2, -3));
    // Length 5 is below the minimum of 10, so the vector doubles. The next case has length 50 and
    // shrinks to 10; both keep their direction.
    EXPECT_EQ(Z2::ClampVector(Vector3(3, 4, 0), 10, 20), Vector3(6, 8, 0));
    EXPECT_EQ(Z2::ClampVector(Vector3(30, 40, 0), 1, 10), Vector3(6, 8, 0));
    EXPECT_EQ(Z2::ClampVector(Vector3(3, 4, 0), 1, 10), Vector3(3, 4, 0));
    // A zero vector has no direction to stretch along, so it stays zero despite the minimum of 1.
    EXPECT_EQ(Z2::ClampVector(Vector3(0, 0, 0), 1, 10), Vector3(0, 0, 0));
    // At either end of the curve the inner control points carry no weight.
    EXPECT_EQ(Z2::EvalBezier(0.0f, Vector2(0, 1), Vector2(5, 5), Vector2(6, 6), Vector2(2, 3)), Vector2(0, 1));
    EXPECT_EQ(Z2::EvalBezier(1.0f, Vector2(0, 1), Vector2(5, 5), Vector2(6, 6), Vector2(2, 3)), Vector2(2, 3));

    Path path{{1, 2}, {3, 4}};
    std::vector<Vector3> lifted = Z2::GetVec3Array(path);
    ASSERT_EQ(lifted.size(), 2u);
    EXPECT_TRUE(lifted[1].Equals(Vector3(3, 4, 0)));
    Path flat = Z2::Get2DPath(List<Vector3>{{1, 2, 9}, {3, 4, -9}});
    EXPECT_EQ(flat.ToArray(), path.ToArray());
}

TEST(ZeRere2DTest, PointOnLineStopsAtTheEnds) {
    struct Case {
        Vector2 a, b, p, expected;
    };
    // The projection is clamped to the segment, so points beyond an end get that end. Equal ends
    // return their shared point.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, 5}, {1, 0}},  {{0, 0}, {2, 0}, {3, 1}, {2, 0}}, {{0, 0}, {2, 0}, {-1, 1}, {0, 0}},
        {{1, 1}, {1, 1}, {5, 5}, {1, 1}},  {{0, 0}, {2, 2}, {2, 0}, {1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Z2::GetPointOnLine(c.a, c.b, c.p), c.expected) << c.p.x << "," << c.p.y;
    // The point lies on the infinite line, but the distance is taken to the segment's end at (2,
    // 0).
    EXPECT_EQ(Z2::GetDistToLine(Vector2(0, 0), Vector2(2, 0), Vector2(3, 0)), 1.0f);
    EXPECT_EQ(Z2::GetSqrDistToLine(Vector2(0, 0), Vector2(2, 0), Vector2(1, 3)), 9.0f);
}

TEST(ZeRere2DTest, PathLengths) {
    Path path{{0, 0}, {1, 0}, {3, 0}};
    EXPECT_EQ(Z2::GetPathLength(path), 3.0f);
    // Sums the squared segment lengths, 1 + 4 = 5; it is not the square of the total length, which
    // would be 9.
    EXPECT_EQ(Z2::GetPathLengthSqr(path), 5.0f);
    EXPECT_EQ(Z2::GetPathLength(Path{{4, 4}}), 0.0f);
    EXPECT_EQ(Z2::GetPathLengthSqr(Path{}), 0.0f);
}

TEST(ZeRere2DTest, LerpPathWalksTheOpenPath) {
    Path path{{0, 0}, {1, 0}, {1, 1}};
    // The path is 2 long, so 0.75 means 1.5 along it: all of the first segment and half of the
    // second. Fractions outside 0 to 1 stop at the ends.
    const std::pair<float, Vector2> cases[] = {{0.75f, {1, 0.5f}}, {1.0f, {1, 1}}, {2.0f, {1, 1}}, {-1.0f, {0, 0}},
                                               {0.0f, {0, 0}},     {0.25f, {0.5f, 0}}};
    for (const auto& [t, expected] : cases) EXPECT_EQ(Z2::LerpPath(path, t), expected) << t;
    EXPECT_EQ(Z2::LerpPath(Path{{7, 7}}, 0.5f), Vector2(7, 7));
    // Zero-length segments are passed over.
    EXPECT_EQ(Z2::LerpPath(Path{{0, 0}, {0, 0}, {2, 0}}, 0.5f), Vector2(1, 0));
    // An empty path throws, and the exception type depends on the fraction, so a caller catching
    // one type would miss the other.
    EXPECT_THROW(Z2::LerpPath(Path{}, 0.0f), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Z2::LerpPath(Path{}, 0.5f), Engine::OverflowException);
}

TEST(ZeRere2DTest, DelerpPathFindsTheFractionNearestAPoint) {
    Path path{{0, 0}, {1, 0}, {1, 1}};
    // The nearest path point is (1, 0.5), which is 1.5 along a length of 2.
    EXPECT_EQ(Z2::DelerpPath(path, Vector2(1.5f, 0.5f)), 0.75f);
    EXPECT_EQ(Z2::DelerpPath(path, Vector2(-5, 0)), 0.0f);
    EXPECT_EQ(Z2::DelerpPath(path, Vector2(9, 9)), 1.0f);
    EXPECT_EQ(Z2::DelerpPath(Path{{1, 1}}, Vector2(0, 0)), 0.0f);
    // A point that reaches no edge (NaN) leaves no edge to measure along.
    EXPECT_THROW(Z2::DelerpPath(path, Vector2(kNaN, 0)), Engine::ArgumentOutOfRangeException);
}

TEST(ZeRere2DTest, ClosestEdgeOfASquare) {
    Path square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (bool closed : {false, true}) {
        RaycastHit2D hit;
        EXPECT_EQ(Z2::GetClosestEdge(square, Vector2(0.5f, -1), hit, closed), 0);
        EXPECT_EQ(hit.point, Vector2(0.5f, 0));
        EXPECT_EQ(hit.centroid, Vector2(0.5f, 0));
        EXPECT_EQ(hit.distance, 1.0f);
        // The normal points from the edge towards the query point.
        EXPECT_EQ(hit.normal, Vector2(0, -1));
        EXPECT_FALSE(hit);  // a plain record: no collider
    }
    RaycastHit2D hit;
    // Closing the path adds edge 3 from (0, 1) back to (0, 0), which lies 1 away.
    EXPECT_EQ(Z2::GetClosestEdge(square, Vector2(-1, 0.5f), hit, true), 3);
    EXPECT_EQ(hit.point, Vector2(0, 0.5f));
    EXPECT_EQ(Z2::GetClosestEdge(square, Vector2(-1, 0.5f), hit, false), 0);  // the corner (0, 0) is nearest
    // Equally near edges: the earlier one wins.
    EXPECT_EQ(Z2::GetClosestEdge(square, Vector2(1.5f, -0.5f), hit, false), 0);

    // One point forms no edge even when closed. The hit is still overwritten, so the previous
    // point does not linger in it.
    EXPECT_EQ(Z2::GetClosestEdge(Path{{0, 0}}, Vector2(1, 1), hit, true), -1);
    EXPECT_EQ(hit.distance, std::numeric_limits<float>::infinity());
    EXPECT_EQ(hit.point, Vector2(0, 0));
}

TEST(ZeRere2DTest, EdgeTestReportsOnlyStrictlyCloserEdges) {
    RaycastHit2D hit;
    // The hit is both input and output: its distance is the best so far, and an edge must beat it.
    // An equal distance of 1 is refused.
    hit.distance = 1.0f;
    EXPECT_FALSE(Z2::PointLineDistCloser(Vector2(0, 1), Vector2(-1, 0), Vector2(1, 0), hit));
    EXPECT_TRUE(Z2::PointLineDistCloser(Vector2(0, 0.5f), Vector2(-1, 0), Vector2(1, 0), hit));
    EXPECT_EQ(hit.distance, 0.5f);
    // A degenerate edge measures to its point.
    hit.distance = 100.0f;
    EXPECT_TRUE(Z2::PointLineDistCloser(Vector2(3, 4), Vector2(0, 0), Vector2(0, 0), hit));
    EXPECT_EQ(hit.distance, 5.0f);
    EXPECT_EQ(hit.point, Vector2(0, 0));
}

TEST(ZeRere2DTest, PathsInPlaceAndBounds) {
    Path path{{2, 1}, {1, 1}};
    Path& same = Z2::RotatePathAroundOrigin(path, Vector2(1, 1), 90.0f);
    // The path is changed in place and returned by reference, not copied.
    EXPECT_EQ(&same, &path);
    ExpectNear(path[0], Vector2(1, 2));
    ExpectNear(path[1], Vector2(1, 1));

    Engine::Rect empty = Z2::GetPathBounds(Path{});
    EXPECT_TRUE(empty == Engine::Rect(0, 0, 0, 0));
    Engine::Rect r = Z2::GetPathBounds(Path{{1, 2}, {-1, 5}});
    EXPECT_EQ(r.x(), -1.0f);
    EXPECT_EQ(r.y(), 2.0f);
    EXPECT_EQ(r.width(), 2.0f);
    EXPECT_EQ(r.height(), 3.0f);
    Engine::Rect point = Z2::GetPathBounds(Path{{3, 4}});
    EXPECT_TRUE(point == Engine::Rect(3, 4, 0, 0));
}

TEST(ZeRere2DTest, RasterizeLine) {
    // The height is 1/3 at x = 1 and 2/3 at x = 2, which round to 0 and 1.
    EXPECT_EQ(Cells(Z2::RasterizeLine(Vector2(0, 0), Vector2(3, 1))),
              (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // Swapped ends give the same list: cells run from the lower x, not from the first argument.
    EXPECT_EQ(Cells(Z2::RasterizeLine(Vector2(3, 1), Vector2(0, 0))),
              (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Cells(Z2::RasterizeLine(Vector2(0, 0), Vector2(1, 3))),
              (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
    // A 45-degree line is not steep; the ends round half to even.
    EXPECT_EQ(Cells(Z2::RasterizeLine(Vector2(0.5f, 0.4f), Vector2(2.5f, 2.5f))),
              (std::vector<Vector2Int>{{0, 0}, {1, 1}, {2, 2}}));
    // Both ends round to (1, 1), leaving a single cell.
    EXPECT_EQ(Cells(Z2::RasterizeLine(Vector2(1.2f, 1.4f), Vector2(0.6f, 0.8f))), (std::vector<Vector2Int>{{1, 1}}));
    // A steep line gets one cell per row, so rows 0 to 20 make 21.
    EXPECT_EQ(Z2::RasterizeLine(Vector2(0, 0), Vector2(-7, 20)).Count(), 21);
    EXPECT_THROW(Z2::RasterizeLine(Vector2(kNaN, 0), Vector2(5, 5)), Engine::ArgumentException);
}

TEST(ZeRere2DTest, RasterizePathListsASharedCornerOnceWhenItEndsTheCellsSoFar) {
    EXPECT_EQ(Cells(Z2::RasterizePath(Path{{0, 0}, {2, 0}, {2, 2}})),
              (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // The first segment is listed from its lower x and so ends at (2, 0). The corner (0, 0) that
    // opens the second segment is not the last cell, so it appears twice.
    EXPECT_EQ(Cells(Z2::RasterizePath(Path{{2, 0}, {0, 0}, {0, 2}})),
              (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 0}, {0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(Z2::RasterizePath(Path{{5, 5}}).Count(), 0);
}

TEST(ZeRere2DTest, DebugDrawingRecordsLines) {
    Engine::Debug::ClearDrawnLines();
    Z2::DrawPathDebug(Path{{0, 0}, {1, 0}, {1, 1}}, Engine::Color::red(), 2.0f, true);
    const auto& lines = Engine::Debug::drawnLines();
    // Two path segments plus the closing line from the last point back to the first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2].start.Equals(Vector3(1, 1, 0)));
    EXPECT_TRUE(lines[2].end.Equals(Vector3(0, 0, 0)));
    EXPECT_EQ(lines[0].duration, 2.0f);
    EXPECT_TRUE(lines[0].color == Engine::Color::red());

    Engine::Debug::ClearDrawnLines();
    Z2::DrawPathDebug(Path{{0, 0}}, Engine::Color::red(), 0.0f, false);
    EXPECT_EQ(Engine::Debug::drawnLines().size(), 0u);
    Z2::DrawPathDebug(Path{{0, 0}}, Engine::Color::red(), 0.0f, true);
    EXPECT_EQ(Engine::Debug::drawnLines().size(), 1u);  // one zero-length line

    Engine::Debug::ClearDrawnLines();
    // The size is the full width, so the arms reach 1 to each side of (1, 1).
    Z2::DrawXDebug(Vector2(1, 1), 2.0f, Engine::Color::green(), 0.5f);
    ASSERT_EQ(Engine::Debug::drawnLines().size(), 2u);
    EXPECT_TRUE(Engine::Debug::drawnLines()[0].start.Equals(Vector3(0, 0, 0)));
    EXPECT_TRUE(Engine::Debug::drawnLines()[0].end.Equals(Vector3(2, 2, 0)));
    EXPECT_TRUE(Engine::Debug::drawnLines()[1].start.Equals(Vector3(0, 2, 0)));
    EXPECT_TRUE(Engine::Debug::drawnLines()[1].end.Equals(Vector3(2, 0, 0)));
}

} // namespace
