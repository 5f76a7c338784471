/*
 * Checks the planar polygon helpers: conversion to and from the clipping library's integer
 * coordinates, offsetting, boolean operations, cutting open paths, and triangulation into mesh
 * arrays. World coordinates are multiplied by 100000 and truncated on the way in, and divided
 * again on the way out. Operations that return a single path give null when nothing is left, while
 * their Multi forms give an empty list. Since the library chooses start point and direction, its
 * results are mostly compared as sorted points or by area, and order is compared only where the
 * helper itself keeps it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Rect.h"
#include "kelmo/helpers/ZeRere2DClipping.h"
#include "kelmo/helpers/ZeRere2DMesh.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "support/LogCapture.h"

using Engine::List;
using Engine::Vector2;
using Engine::Vector3;
namespace Z2 = Kelmo::ZeRere2D;
using Path = Kelmo::ZeRere2D::Path;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The codes travel as plain integers, so a value outside these sets can reach the helpers and has
// to be refused there at run time.
constexpr int32_t kIntersection = 0, kUnion = 1, kDifference = 2;
constexpr int32_t kJoinSquare = 0, kJoinRound = 1, kJoinMiter = 2;
constexpr int32_t kEndClosed = 0, kEndOpenRound = 4;

// Corners run counter-clockwise from (x0, y0) when x0 < x1 and y0 < y1, so index 2 is the corner
// opposite the start.
Path Box(float x0, float y0, float x1, float y1) { return Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The clipping library picks its own start point and direction: compare point sets.
void ExpectSamePoints(const Path& actual, std::vector<Vector2> expected, float tolerance = 1e-5f) {
    // The counts must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(actual.Count(), static_cast<int32_t>(expected.size()));
    // Ordering by x and then y brings both lists into one order, so points can be paired by index.
    // The x values are compared exactly and the tolerance plays no part here, so a rounding
    // difference in x alone decides the order of two points.
    auto byXY = [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<Vector2> got = actual.ToArray();
    std::sort(got.begin(), got.end(), byXY);
    std::sort(expected.begin(), expected.end(), byXY);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Stricter than the set comparison: start point and direction must match too, which suits helpers
// that keep the order of their input.
void ExpectPoints(const Path& actual, const std::vector<Vector2>& expected, float tolerance = 1e-5f) {
    ASSERT_EQ(actual.Count(), static_cast<int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[static_cast<int32_t>(i)].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[static_cast<int32_t>(i)].y, expected[i].y, tolerance) << "point " << i;
    }
}

// --- conversions ---

TEST(ZeRere2DClippingTest, ScaleTruncatesTowardZero) {
    // 0.000015 scales to 1.5 and must become 1, where rounding would give 2; -0.000015 must become
    // -1, where rounding down would give -2. Values under one unit, such as 0.000009, vanish to 0.
    const std::pair<float, ClipperLib::cInt> cases[] = {
        {1.23456f, 123456}, {0.000015f, 1}, {-0.000015f, -1}, {0.0f, 0},
        {-2.5f, -250000},   {0.000009f, 0}, {-0.000009f, 0},  {1000.5f, 100050000},
    };
    for (const auto& [world, scaled] : cases) {
        // Using the negated value as y tests both signs and both axes with each case.
        ClipperLib::Path p = Z2::UnityToClipperPath(Path{{world, -world}});
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].X, scaled) << world;
        EXPECT_EQ(p[0].Y, -scaled) << world;
    }
    Path back = Z2::ClipperToUnityPath(ClipperLib::Path{{123456, -250000}});
    EXPECT_FLOAT_EQ(back[0].x, 1.23456f);
    EXPECT_FLOAT_EQ(back[0].y, -2.5f);
}

TEST(ZeRere2DClippingTest, ListConversionsKeepOrder) {
    List<Path> paths{Box(0, 0, 1, 1), Path{}, Path{{3, 4}}};
    ClipperLib::Paths scaled = Z2::UnityToClipperPaths(paths);
    ASSERT_EQ(scaled.size(), 3u);
    EXPECT_EQ(scaled[0][2], ClipperLib::IntPoint(100000, 100000));
    // An empty path keeps its place in the list, so indices still match after conversion.
    EXPECT_TRUE(scaled[1].empty());
    List<Path> back = Z2::ClipperToUnityPath(scaled);
    ASSERT_EQ(back.Count(), 3);
    ExpectPoints(back[0], {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ExpectPoints(back[2], {{3, 4}});
}

TEST(ZeRere2DClippingTest, CoordinatesThatCannotBeScaledAreRefused) {
    // 1e30 scales to 1e35, which no 64-bit integer holds, and C++ leaves converting such a float,
    // a NaN or an infinity to an integer undefined. The check therefore has to come before the
    // cast.
    for (float bad : {kNaN, kInf, -kInf, 1e30f, -1e30f})
        EXPECT_THROW(Z2::UnityToClipperPath(Path{{0, 0}, {bad, 1}}), Engine::ArgumentException) << bad;
    EXPECT_THROW(Z2::ClipShapeIntersect(Box(0, 0, 1, 1), Path{{0, 0}, {kNaN, 0}, {1, 1}}), Engine::ArgumentException);
    // The largest magnitudes that still fit are accepted.
    EXPECT_NO_THROW(Z2::UnityToClipperPath(Path{{4.6e13f, -4.6e13f}}));
}

// --- offsetting ---

TEST(ZeRere2DClippingTest, ExpandSquareWithMiterJoins) {
    Path square = Box(0, 0, 2, 2);
    struct Case {
        float delta;
        std::vector<Vector2> expected;
    };
    // The offset is in world units and moves each side outward, so growing by 1 turns the range
    // 0..2 into -1..3, and -0.5 shrinks it to 0.5..1.5.
    const Case cases[] = {
        {1.0f, {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}},
        {-0.5f, {{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}}},
    };
    for (const auto& c : cases) {
        auto result = Z2::ExpandShape(square, c.delta, 3000.0f, kJoinMiter, kEndClosed);
        ASSERT_NE(result, nullptr) << c.delta;
        ExpectSamePoints(*result, c.expected);
    }
    // Shrinking a square of width 2 by 1 from each side leaves no area, which shows as null in one
    // form and as an empty list in the other.
    EXPECT_EQ(Z2::ExpandShape(square, -1.0f, 3000.0f, kJoinMiter, kEndClosed), nullptr);
    EXPECT_EQ(Z2::ExpandShapeMulti(square, -1.0f, 3000.0f, kJoinMiter, kEndClosed).Count(), 0);
}

TEST(ZeRere2DClippingTest, MiterLimitInForceIsTen) {
    // A thin spike: its tip's miter reaches 1 / sin(half angle) times the offset.
    // Half angle about 11.3 degrees gives about 5.1: squared off at a limit of 2,
    // kept sharp at 10.
    Path spike{{0, 0}, {5, 1}, {0, 2}};
    auto grown = Z2::ExpandShape(spike, 0.1f, 3000.0f, kJoinMiter, kEndClosed);
    ASSERT_NE(grown, nullptr);
    float maxX = -kInf;
    for (Vector2 p : grown->items()) maxX = std::max(maxX, p.x);
    // The tip's half angle has the tangent 1/5 and so the sine 1 / sqrt(26). The offset of 0.1
    // moves the tip by about 0.51, to x = 5.51; a squared tip would end well short of that.
    EXPECT_NEAR(maxX, 5.0f + 0.1f * std::sqrt(26.0f), 1e-3f);
    EXPECT_EQ(grown->Count(), 3);  // no corner was squared off
}

TEST(ZeRere2DClippingTest, RoundJoinsFollowTheArcToleranceInIntegerUnits) {
    Path square = Box(0, 0, 2, 2);
    // The tolerance is given in scaled units: 10000 means 0.1 in world units and 100 means 0.001.
    // A smaller tolerance needs more vertices on each arc.
    auto coarse = Z2::ExpandShape(square, 1.0f, 10000.0f, kJoinRound, kEndClosed);
    auto fine = Z2::ExpandShape(square, 1.0f, 100.0f, kJoinRound, kEndClosed);
    ASSERT_NE(coarse, nullptr);
    ASSERT_NE(fine, nullptr);
    EXPECT_GT(fine->Count(), coarse->Count());
    // Every point stays within the tolerance of the rounded outline: the square
    // grown by 1 with quarter circles at the corners.
    for (const auto& outline : {coarse, fine}) {
        for (Vector2 p : outline->items()) {
            // Clamping a point to the square yields the square's nearest point, and on the ideal
            // outline that distance is exactly 1, along the sides and around the corners alike.
            Vector2 nearest(std::clamp(p.x, 0.0f, 2.0f), std::clamp(p.y, 0.0f, 2.0f));
            EXPECT_NEAR((p - nearest).magnitude(), 1.0f, 0.1001f);
        }
    }
    // The square's 4, four side strips of 2 * 1 each, and four quarter circles of radius 1 that
    // make up one full circle.
    EXPECT_NEAR(Z2::GetArea(*fine), 4.0f + 8.0f + 3.14159265f, 0.01f);
}

TEST(ZeRere2DClippingTest, OpenLineThickenedWithRoundEnds) {
    auto band = Z2::ExpandShape(Path{{0, 0}, {10, 0}}, 1.0f, 3000.0f, kJoinRound, kEndOpenRound);
    ASSERT_NE(band, nullptr);
    Engine::Rect bounds = Z2::GetPathBounds(*band);
    // The caps' vertices lie on the circle, within the tolerance (0.03) of its far point.
    EXPECT_NEAR(bounds.xMin(), -0.985f, 0.0151f);
    EXPECT_NEAR(bounds.xMax(), 10.985f, 0.0151f);
    EXPECT_NEAR(bounds.yMin(), -1.0f, 1e-4f);
    EXPECT_NEAR(bounds.yMax(), 1.0f, 1e-4f);
    EXPECT_NEAR(Z2::GetArea(*band), 20.0f + 3.14159265f, 0.2f);
}

TEST(ZeRere2DClippingTest, ExpandShapeMultiReturnsEveryPiece) {
    // Two squares joined by a thin bar fall apart when shrunk past the bar.
    Path dumbbell{{0, 0}, {2, 0}, {2, 0.9f}, {4, 0.9f}, {4, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 1.1f}, {2, 1.1f}, {2, 2}, {0, 2}};
    // The bar is 0.2 high and loses 0.25 from both sides, so it disappears, while each 2 by 2
    // square keeps 2 - 0.5 = 1.5 per side.
    List<Path> pieces = Z2::ExpandShapeMulti(dumbbell, -0.25f, 3000.0f, kJoinMiter, kEndClosed);
    ASSERT_EQ(pieces.Count(), 2);
    for (const Path& piece : pieces) EXPECT_NEAR(Z2::GetArea(piece), 1.5f * 1.5f, 1e-4f);
    auto first = Z2::ExpandShape(dumbbell, -0.25f, 3000.0f, kJoinMiter, kEndClosed);
    ASSERT_NE(first, nullptr);
    // The single form returns the first piece of the Multi result. Both calls have the same input,
    // so even the point order agrees.
    ExpectPoints(*first, pieces[0].ToArray());
}

TEST(ZeRere2DClippingTest, BadOffsetArgumentsAreRefused) {
    Path square = Box(0, 0, 2, 2);
    EXPECT_THROW(Z2::ExpandShape(square, kNaN, 3000.0f, kJoinMiter, kEndClosed), Engine::ArgumentException);
    EXPECT_THROW(Z2::ExpandShape(square, kInf, 3000.0f, kJoinMiter, kEndClosed), Engine::ArgumentException);
    // Finite, but 1e20 scaled by 100000 is 1e25 and no longer fits the integer coordinates.
    EXPECT_THROW(Z2::ExpandShape(square, 1e20f, 3000.0f, kJoinMiter, kEndClosed), Engine::ArgumentException);
    EXPECT_THROW(Z2::ExpandShape(square, 1.0f, kNaN, kJoinRound, kEndClosed), Engine::ArgumentException);
    EXPECT_THROW(Z2::ExpandShape(square, 1.0f, 3000.0f, 3, kEndClosed), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Z2::ExpandShape(square, 1.0f, 3000.0f, -1, kEndClosed), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Z2::ExpandShape(square, 1.0f, 3000.0f, kJoinSquare, 5), Engine::ArgumentOutOfRangeException);
    // A tolerance of 0 or less takes the library's default.
    EXPECT_NE(Z2::ExpandShape(square, 1.0f, 0.0f, kJoinRound, kEndClosed), nullptr);
}

// --- boolean operations ---

TEST(ZeRere2DClippingTest, BooleanOperationsOnSquares) {
    Path a = Box(0, 0, 2, 2);
    Path b = Box(1, 1, 3, 3);
    auto both = Z2::ClipShapeIntersect(a, b);
    ASSERT_NE(both, nullptr);
    ExpectSamePoints(*both, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    EXPECT_EQ(Z2::ClipShapeIntersect(a, Box(5, 5, 6, 6)), nullptr);
    EXPECT_EQ(Z2::ClipShapeIntersectMulti(a, Box(5, 5, 6, 6)).Count(), 0);

    auto either = Z2::CombineShapes(a, b);
    ASSERT_NE(either, nullptr);
    // Three corners of each square stay on the outline and the two crossings add two more. The
    // area is 4 + 4 - 1 = 7.
    EXPECT_EQ(either->Count(), 8);
    EXPECT_NEAR(Z2::GetArea(*either), 7.0f, 1e-4f);
    EXPECT_EQ(Z2::CombineShapesMulti(a, Box(5, 5, 6, 6)).Count(), 2);

    auto rest = Z2::ClipShapeDifference(a, b);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(Z2::GetArea(*rest), 3.0f, 1e-4f);
    // A subject that the other shape covers completely leaves nothing, hence null.
    EXPECT_EQ(Z2::ClipShapeDifference(Box(1, 1, 2, 2), Box(0, 0, 3, 3)), nullptr);
}

TEST(ZeRere2DClippingTest, DifferenceWithAHoleGivesOuterRingAndHole) {
    List<Path> ring = Z2::ClipShapeDifferenceMulti(Box(0, 0, 4, 4), Box(1, 1, 3, 3));
    ASSERT_EQ(ring.Count(), 2);
    // Outer and hole turn opposite ways.
    float area0 = 0.0f, area1 = 0.0f;
    // Signed triangles fanned from the origin add up to each ring's signed area; the index wraps
    // so that the closing edge counts. The rings measure 16 and 4, so the absolute sum is 20. A
    // negative product shows opposite directions without assuming which ring comes first.
    for (int32_t i = 0; i < 4; ++i) {
        area0 += Z2::GetTriangleArea({0, 0}, ring[0][i], ring[0][(i + 1) % 4]);
        area1 += Z2::GetTriangleArea({0, 0}, ring[1][i], ring[1][(i + 1) % 4]);
    }
    EXPECT_NEAR(std::abs(area0) + std::abs(area1), 20.0f, 1e-4f);
    EXPECT_LT(area0 * area1, 0.0f);
}

TEST(ZeRere2DClippingTest, ClipOperationOverManySubjectsFillsEvenOdd) {
    // Two overlapping subjects: even-odd leaves their overlap out of the subject.
    List<Path> subjects{Box(0, 0, 2, 2), Box(1, 0, 3, 2)};
    // The overlap spans x from 1 to 2 and is left out, so two strips of 1 by 2 remain, 4 in total.
    // Counting the overlap as filled would give 6.
    List<Path> result = Z2::ClipOperationMulti(subjects, Box(0, 0, 3, 2), kIntersection);
    float total = 0.0f;
    for (const Path& p : result) total += Z2::GetArea(p);
    EXPECT_NEAR(total, 4.0f, 1e-4f);
    EXPECT_THROW(Z2::ClipOperationMulti(subjects, Box(0, 0, 3, 2), 4), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Z2::ClipOperation(subjects[0], subjects[1], -1), Engine::ArgumentOutOfRangeException);
    // Here the squares go in as subject and clip rather than as two subjects, so their overlap
    // stays filled and the union measures 3 * 2 = 6.
    auto unionOfOne = Z2::ClipOperation(subjects[0], subjects[1], kUnion);
    ASSERT_NE(unionOfOne, nullptr);
    EXPECT_NEAR(Z2::GetArea(*unionOfOne), 6.0f, 1e-4f);
    EXPECT_NE(Z2::ClipOperation(subjects[0], subjects[1], kDifference), nullptr);
}

TEST(ZeRere2DClippingTest, DegeneratePathsGiveNothing) {
    // No points, one point, two points and three points on one line: none of them encloses an
    // area.
    const Path degenerate[] = {Path{}, Path{{0, 0}}, Path{{0, 0}, {1, 1}}, Path{{0, 0}, {1, 1}, {2, 2}}};
    for (const Path& p : degenerate) {
        SCOPED_TRACE(p.Count());
        EXPECT_EQ(Z2::ClipShapeIntersect(p, Box(0, 0, 2, 2)), nullptr);
        EXPECT_EQ(Z2::ClipShapeIntersect(Box(0, 0, 2, 2), p), nullptr);
        // (The offsetter grows a flat ring of three or more points into a thin band.)
        if (p.Count() < 3) {
            EXPECT_EQ(Z2::ExpandShape(p, 1.0f, 3000.0f, kJoinMiter, kEndClosed), nullptr);
        }
        EXPECT_EQ(Z2::SimplifyShape(p).Count(), 0);
        // Subtracting a shape without area must leave the square whole instead of failing or
        // returning null.
        auto kept = Z2::ClipShapeDifference(Box(0, 0, 2, 2), p);
        ASSERT_NE(kept, nullptr);
        EXPECT_NEAR(Z2::GetArea(*kept), 4.0f, 1e-5f);
    }
    // A single point thickened as an open line with round ends is a disc.
    auto dot = Z2::ExpandShape(Path{{1, 1}}, 0.5f, 100.0f, kJoinRound, kEndOpenRound);
    ASSERT_NE(dot, nullptr);
    // A disc of radius 0.5 has the area pi * 0.25.
    EXPECT_NEAR(Z2::GetArea(*dot), 3.14159265f * 0.25f, 0.01f);
}

TEST(ZeRere2DClippingTest, SimplifySplitsABowTie) {
    // The two diagonals cross at (1, 1), which leaves a triangle on the left and one on the right,
    // each with base 2 and height 1 and so an area of 1.
    List<Path> parts = Z2::SimplifyShape(Path{{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    ASSERT_EQ(parts.Count(), 2);
    for (const Path& p : parts) EXPECT_NEAR(Z2::GetArea(p), 1.0f, 1e-4f);
    EXPECT_EQ(Z2::SimplifyShape(Box(0, 0, 1, 1)).Count(), 1);
}

TEST(ZeRere2DClippingTest, ConstrainOpenPathsInsidePolygon) {
    // The line at y = 1 is cut where it crosses the box, at x = 0 and x = 2. Entry 0 of the result
    // is an empty path, so callers find the parts from index 1 on.
    List<Path> result = Z2::ConstrainPathsInsidePolygon(List<Path>{Path{{-1, 1}, {3, 1}}}, Box(0, 0, 2, 2));
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result[0].Count(), 0);  // the tree's root
    ExpectSamePoints(result[1], {{0, 1}, {2, 1}});

    // A path that leaves and comes back gives two parts; one that stays outside none.
    List<Path> two = Z2::ConstrainPathsInsidePolygon(
        List<Path>{Path{{-1, 1}, {1, 1}, {1, 3}, {1.5f, 3}, {1.5f, 1}, {3, 1}}, Path{{5, 5}, {6, 6}}}, Box(0, 0, 2, 2));
    // The first path leaves through the top at x = 1 and returns at x = 1.5, giving two parts;
    // with the empty root that makes three entries.
    EXPECT_EQ(two.Count(), 3);
    EXPECT_EQ(two[0].Count(), 0);

    // Even without input paths the root entry is present, so the list is never empty here.
    List<Path> none = Z2::ConstrainPathsInsidePolygon(List<Path>{}, Box(0, 0, 2, 2));
    ASSERT_EQ(none.Count(), 1);
    EXPECT_EQ(none[0].Count(), 0);
}

// --- ClipPath ---

TEST(ZeRere2DClippingTest, ClipPathByFractionsOfLength) {
    Path corner{{0, 0}, {1, 0}, {1, 1}};
    struct Case {
        float a, b;
        std::vector<Vector2> expected;
    };
    // The path is 2 long, so 0.25 and 0.75 fall at distances 0.5 and 1.5, that is (0.5, 0) and (1,
    // 0.5), with the corner between them kept. Swapped fractions give the same part in the same
    // direction. Fractions are not clamped: an end of 2 repeats the last point, and a start of -1
    // gives the last point alone.
    const Case cases[] = {
        {0.25f, 0.75f, {{0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {0.75f, 0.25f, {{0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {0.0f, 2.0f, {{0, 0}, {1, 0}, {1, 1}, {1, 1}}},
        {-1.0f, 0.5f, {{1, 1}}},
        {0.1f, 0.3f, {{0.2f, 0}, {0.6f, 0}}},
        {0.0f, 1.0f, {{0, 0}, {1, 0}, {1, 1}}},  // the end found inside the last segment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        ExpectPoints(Z2::ClipPath(corner, c.a, c.b), c.expected);
    }
    ExpectPoints(Z2::ClipPath(Path{{4, 4}}, 0.2f, 0.5f), {{4, 4}});
    EXPECT_EQ(Z2::ClipPath(Path{}, 0.2f, 0.5f).Count(), 0);
}

// --- meshing ---

TEST(ZeRere2DMeshTest, RectangleArrays) {
    std::vector<Vector3> vertices, normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    Z2::ShapeToMesh(Box(0, 0, 4, 2), vertices, normals, triangles, uv);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[2], Vector3(4, 2, 0));
    for (Vector3 n : normals) EXPECT_EQ(n, Vector3(0, 0, -1));
    // The longer side, 4, fills 0..1 and the shorter one is scaled by the same factor and centred:
    // v = 0.5 + (y - 1) / 4 gives 0.25 and 0.75. One factor for both axes keeps a texture
    // undistorted.
    const std::vector<Vector2> expectedUv{{0, 0.25f}, {1, 0.25f}, {1, 0.75f}, {0, 0.75f}};
    ASSERT_EQ(uv.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(uv[i], expectedUv[i]) << i;
    ASSERT_EQ(triangles.size(), 6u);
    // A positive signed area means that the three indices run counter-clockwise.
    for (std::size_t t = 0; t < triangles.size(); t += 3)
        EXPECT_GT(Z2::GetTriangleArea(vertices[static_cast<std::size_t>(triangles[t])],
                                      vertices[static_cast<std::size_t>(triangles[t + 1])],
                                      vertices[static_cast<std::size_t>(triangles[t + 2])]),
                  0.0f);
}

TEST(ZeRere2DMeshTest, TallOutlineCentresItsShortSide) {
    std::vector<Vector3> vertices, normals;
    std::vector<int32_t> triangles;
    std::vector<Vector2> uv;
    Z2::ShapeToMesh(Path{{1, 0}, {2, 0}, {2, 4}, {1, 4}}, vertices, normals, triangles, uv);
    // With a height of 4 the scale is 1/4, and x = 1 lies 0.5 left of the centre at 1.5: 0.5 - 0.5
    // / 4 = 0.375.
    EXPECT_EQ(uv[0], Vector2(0.375f, 0));
    EXPECT_EQ(uv[2], Vector2(0.625f, 1));
}

TEST(ZeRere2DMeshTest, EdgeOutlines) {
    // The arrays start out filled, so the checks prove that old contents are removed and not
    // merely left without additions.
    std::vector<Vector3> vertices{{1, 1, 1}}, normals{{1, 1, 1}};
    std::vector<int32_t> triangles{0, 0, 0};
    std::vector<Vector2> uv{{1, 1}};
    Z2::ShapeToMesh(Path{}, vertices, normals, triangles, uv);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(normals.empty());
    EXPECT_TRUE(triangles.empty());
    EXPECT_TRUE(uv.empty());

    Z2::ShapeToMesh(Path{{3, 3}, {3, 3}, {3, 3}}, vertices, normals, triangles, uv);
    // All points coincide, so the outline has no extent to scale by and the texture coordinates
    // are not finite. Callers must expect this together with an empty triangle list.
    EXPECT_FALSE(std::isfinite(uv[0].x));
    EXPECT_TRUE(triangles.empty());

    // Clockwise outline: triangles still counter-clockwise, n - 2 of them.
    std::vector<Vector3> v;
    std::vector<int32_t> t;
    // Six corners give 6 - 2 = 4 triangles and so 12 indices. The outline turns inward at (1, 1),
    // which a triangulation for convex shapes alone need not handle.
    Z2::ShapeToMesh(Path{{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, v, t);
    ASSERT_EQ(t.size(), 12u);
    for (std::size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(Z2::GetTriangleArea(v[static_cast<std::size_t>(t[i])], v[static_cast<std::size_t>(t[i + 1])],
                                      v[static_cast<std::size_t>(t[i + 2])]),
                  0.0f);
}

} // namespace
