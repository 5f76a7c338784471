// Tile shapes: the four kinds' outlines, the mortar seams and their count,
// the inset face, the mortar bands and the collider, with the offsetter's
// argument order, arc tolerances and miter limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Gizmos.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/beast/TileShape_Line.h"
#include "game/battle/beast/TileShape_Path.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::MortarData;
using DM::TileShape;
using DM::TileShape_Circle;
using DM::TileShape_Line;
using DM::TileShape_Path;
using DM::TileShape_Polygon;
using Path = TileShape::Path;

// Checks the geometry of the four tile shapes, from outline to collider. A shape yields a local
// outline, its transform turns that into the world path, and two exterior indices cut the closed
// path into exterior and interior mortar seams. The inner face, the mortar bands and the collider
// are then offsets of these, compared with expected distances rather than exact point lists. Local
// and world space both occur, so mind which one a path is in before measuring it. This tolerance
// serves wherever a check names no other.
constexpr float kEps = 1e-3f;

// Looks at the points only, not at the edges between them. An empty path gives infinity, whereas
// MaxDistance gives 0.
float MinDistance(const Path& path, Vector2 from) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vector2& p : path) best = std::min(best, Vector2::Distance(p, from));
    return best;
}
float MaxDistance(const Path& path, Vector2 from) {
    float best = 0.0f;
    for (const Vector2& p : path) best = std::max(best, Vector2::Distance(p, from));
    return best;
}
// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    // Projects p onto the line and clamps to the ends. With a = (0, 0), b = (2, 0) and p = (5, 4),
    // t is 10 / 4 = 2.5, clamped to 1, so the distance is measured from b and is 5. The two ends
    // must differ, or the division is 0 / 0.
    Vector2 ab = b - a;
    float t = std::clamp(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
    return Vector2::Distance(p, a + ab * t);
}
// The axes are compared separately, so a failure shows which one is off.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = kEps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class TileShapeTest : public TilesTest {
protected:
    // A 200 x 200 square path around the origin, corners from (-100, -100) clockwise.
    Ref<TileShape_Path> Square(Vector2 at = Vector2(0, 0)) {
        // A new path shape has no corners until Reset gives it the default four. Edge i runs from
        // corner i to the next one, so edge 0 is the left side going up, edge 1 the top and edge 3
        // the bottom, back to corner 0.
        auto shape = MakeShape<TileShape_Path>("Square", at);
        shape->Reset();
        return shape;
    }
};

// --- circle outlines ---

struct CircleCase {
    int degrees;
    int count;          // points, the centre included
    // True when the gap left in the circle is wide enough for the outline to become a slice, with
    // the centre as its last point.
    bool closesAtCenter;
    int lastArcAngle;   // degrees of the last point on the arc
};

class CircleOutlineTest : public TileShapeTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleOutlineTest, ArcEndsAtTheLastStepNotAboveDegreesAndClosesThroughTheCentre) {
    const CircleCase& c = GetParam();
    auto circle = MakeShape<TileShape_Circle>("Circle");
    circle->radius = 100.0f;
    circle->degrees = c.degrees;
    Path path = circle->GetLocalPath();
    ASSERT_EQ(path.Count(), c.count);
    ExpectNear(path[0], Vector2(100.0f, 0.0f));  // the first point lies on +x
    // For 90 degrees the arc has 16 points, 0 to 90 in steps of 6, and the centre makes 17; the
    // last arc point is then at index 15.
    const int arcPoints = c.closesAtCenter ? c.count - 1 : c.count;
    const float last = static_cast<float>(c.lastArcAngle) * Engine::Mathf::Deg2Rad;
    ExpectNear(path[arcPoints - 1], Vector2(100.0f * std::cos(last), 100.0f * std::sin(last)));
    if (c.closesAtCenter) ExpectNear(path[c.count - 1], Vector2(0.0f, 0.0f));
}

// Points come every 6 degrees, so a full circle has 354 / 6 + 1 = 60. At 353 the arc stops at 348,
// which is 59 points plus the centre: again 60, so the count alone does not tell the two forms
// apart. At 6 and below one step always remains, giving two arc points and the centre.
INSTANTIATE_TEST_SUITE_P(Degrees, CircleOutlineTest,
                         ::testing::Values(CircleCase{360, 60, false, 354}, CircleCase{356, 60, false, 354},
                                           CircleCase{354, 60, false, 354}, CircleCase{353, 60, true, 348},
                                           CircleCase{90, 17, true, 90}, CircleCase{12, 4, true, 12},
                                           CircleCase{6, 3, true, 6}, CircleCase{3, 3, true, 6},
                                           CircleCase{0, 3, true, 6}));

struct StretchCase {
    float stretch;
    float halfWidth;
    float halfHeight;
};

class CircleStretchTest : public TileShapeTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(CircleStretchTest, PositiveWidensNegativeHeightens) {
    auto circle = MakeShape<TileShape_Circle>("Circle");
    circle->radius = 100.0f;
    // The sign picks the axis and the size sets the growth: 0.5 makes the half width 100 * 1.5 =
    // 150, while -0.5 does the same to the height. The other axis keeps the radius.
    circle->stretch = GetParam().stretch;
    Path path = circle->GetLocalPath();
    Engine::Rect bounds = Kelmo::ZeRere2D::GetPathBounds(path);
    EXPECT_NEAR(bounds.xMax(), GetParam().halfWidth, kEps);
    EXPECT_NEAR(-bounds.xMin(), GetParam().halfWidth, kEps);
    EXPECT_NEAR(bounds.yMax(), GetParam().halfHeight, kEps);
    EXPECT_NEAR(-bounds.yMin(), GetParam().halfHeight, 0.02f);  // 270 degrees is a sample
}

INSTANTIATE_TEST_SUITE_P(Stretch, CircleStretchTest,
                         ::testing::Values(StretchCase{0.0f, 100.0f, 100.0f}, StretchCase{0.5f, 150.0f, 100.0f},
                                           StretchCase{-0.5f, 100.0f, 150.0f}));

// --- line, polygon and path outlines ---

TEST_F(TileShapeTest, LineIsAnUprightCapsuleOfSixtyPoints) {
    auto line = MakeShape<TileShape_Line>("Line");
    Path path = line->GetLocalPath();
    // The upper half circle gives 31 points from 0 to 180 degrees, and the lower one 29 from 186
    // to 354. Index 45 is therefore 186 + 14 * 6 = 270 degrees, the lowest point.
    ASSERT_EQ(path.Count(), 60);
    ExpectNear(path[0], Vector2(100.0f, 500.0f));
    ExpectNear(path[15], Vector2(0.0f, 600.0f));
    ExpectNear(path[30], Vector2(-100.0f, 500.0f));
    // The lower half circle starts at 186 degrees around the origin.
    ExpectNear(path[31], Kelmo::ZeRere2D::GetVector(186.0f, 100.0f));
    ExpectNear(path[45], Vector2(0.0f, -100.0f));
    ExpectNear(path[59], Kelmo::ZeRere2D::GetVector(354.0f, 100.0f));
}

TEST_F(TileShapeTest, PolygonCornersStartOnPlusX) {
    auto polygon = MakeShape<TileShape_Polygon>("Polygon");
    polygon->sides = 4;
    polygon->radius = 50.0f;
    Path path = polygon->GetLocalPath();
    ASSERT_EQ(path.Count(), 4);
    ExpectNear(path[0], Vector2(50.0f, 0.0f));
    ExpectNear(path[1], Vector2(0.0f, 50.0f));
    ExpectNear(path[2], Vector2(-50.0f, 0.0f));
    ExpectNear(path[3], Vector2(0.0f, -50.0f));

    // Corner angles are not rounded to whole degrees.
    polygon->sides = 7;
    // The step is about 51.43 degrees. Rounded to 51 it would move this corner by some 0.37 units,
    // far beyond the tolerance.
    ExpectNear(polygon->GetLocalPath()[1], Kelmo::ZeRere2D::GetVector(360.0f / 7.0f, 50.0f));

    // No sides, or a negative number of them, gives an empty outline instead of an error. The
    // empty-outline tests further down depend on this.
    polygon->sides = 0;
    EXPECT_EQ(polygon->GetLocalPath().Count(), 0);
    polygon->sides = -3;
    EXPECT_EQ(polygon->GetLocalPath().Count(), 0);
}

TEST_F(TileShapeTest, PathStraightCornersAreTheOutline) {
    auto square = Square();
    Path path = square->GetLocalPath();
    // A z of 0 means a straight edge, which adds just its starting corner.
    ASSERT_EQ(path.Count(), 4);
    ExpectNear(path[0], Vector2(-100.0f, -100.0f));
    ExpectNear(path[2], Vector2(100.0f, 100.0f));
}

TEST_F(TileShapeTest, PathCurvedEdgeAddsTwentyPointsAndLeavesItsEndToTheNextEdge) {
    auto square = Square();
    // The z of a corner is the bend, in degrees, of the edge that leaves it. Only edge 0 is curved
    // here, so the outline has 20 points for it plus corners 1, 2 and 3, which makes 23.
    square->points[0].z = 30.0f;
    Path path = square->GetLocalPath();
    ASSERT_EQ(path.Count(), 23);
    ExpectNear(path[0], Vector2(-100.0f, -100.0f));
    // The curve's end, corner 1, comes from corner 1's own edge.
    ExpectNear(path[20], Vector2(-100.0f, 100.0f));
    for (int k = 1; k < 20; ++k) EXPECT_LT(path[k].x, -100.0f) << "a positive bend bulges to the left of the edge";
    // Symmetric about the edge's middle.
    for (int k = 1; k < 10; ++k) {
        // The edge is centred on y = 0 and index 20 is its far end, so points k and 20 - k are
        // partners with opposite y.
        EXPECT_NEAR(path[k].x, path[20 - k].x, kEps);
        EXPECT_NEAR(path[k].y, -path[20 - k].y, kEps);
    }

    square->points[0].z = -30.0f;
    Path other = square->GetLocalPath();
    // Reflection in the line x = -100: a point at -120 has its partner at -80.
    for (int k = 1; k < 20; ++k) EXPECT_NEAR(other[k].x, -200.0f - path[k].x, kEps) << "mirrored to the other side";
}

TEST_F(TileShapeTest, PathCurveIsTheBezierOfItsCornerBend) {
    auto square = Square();
    square->points[1].z = 45.0f;
    square->points[2].z = 90.0f;  // the next corner's bend does not enter corner 1's curve
    Path curve = square->GetBezierCurve(1);
    ASSERT_EQ(curve.Count(), 20);
    const Vector2 p0(-100.0f, 100.0f);
    const Vector2 p1(100.0f, 100.0f);
    // The edge heads along 0 degrees. The bend is added to that at the start and taken from the
    // reverse heading of 180 at the end, so both handles lean to the same side.
    const Vector2 c0 = p0 + Kelmo::ZeRere2D::GetVector(0.0f + 45.0f, 100.0f);
    const Vector2 c1 = p1 + Kelmo::ZeRere2D::GetVector(180.0f - 45.0f, 100.0f);
    ExpectNear(curve[0], p0);
    ExpectNear(curve[10], Kelmo::ZeRere2D::EvalBezier(0.5f, p0, c0, c1, p1));
    // Point k is taken at k / 20, so index 10 is the middle and index 19 is at 0.95; the end at 1
    // is left out.
    ExpectNear(curve[19], Kelmo::ZeRere2D::EvalBezier(0.95f, p0, c0, c1, p1));
    // Corners run from 0 to 3, and an index past them is refused rather than wrapped round.
    EXPECT_THROW(square->GetBezierCurve(4), Engine::ArgumentOutOfRangeException);
}

struct IndexCase {
    int outlineIndex;
    int corner;
};

class PathIndexTest : public TileShapeTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(PathIndexTest, OutlinePointMapsToTheCornerWhoseEdgeMadeIt) {
    auto square = Square();
    square->points[0].z = 30.0f;  // outline: 20 curve points, then corners 1, 2, 3
    EXPECT_EQ(square->PathIndexToPointIndex(GetParam().outlineIndex), GetParam().corner);
}

// Indices 0 to 19 lie on the curve of corner 0, and 20, 21 and 22 are corners 1, 2 and 3. Indices
// outside the outline are taken as its nearest end: -1 gives corner 0, and both 23 and 500 give
// corner 3.
INSTANTIATE_TEST_SUITE_P(CurvedFirstEdge, PathIndexTest,
                         ::testing::Values(IndexCase{-1, 0}, IndexCase{0, 0}, IndexCase{19, 0}, IndexCase{20, 1},
                                           IndexCase{21, 2}, IndexCase{22, 3}, IndexCase{23, 3}, IndexCase{500, 3}));

TEST_F(TileShapeTest, PathEdgeLengthIsMeasuredInWorldSpace) {
    auto square = Square();
    square->transform()->localScale(Vector3(2.0f, 2.0f, 1.0f));
    // The local edge is 200 long and the scale doubles it.
    EXPECT_NEAR(square->GetEdgeLength(0), 400.0f, kEps);
    EXPECT_NEAR(square->GetEdgeLength(3), 400.0f, kEps);  // the closing edge back to corner 0
    square->points[0].z = 30.0f;
    // The curve has to be longer than its chord of 400, but at this bend by less than a fifth.
    EXPECT_GT(square->GetEdgeLength(0), 400.0f);
    EXPECT_LT(square->GetEdgeLength(0), 480.0f);
}

TEST_F(TileShapeTest, PathRadiusCentreAndRecentre) {
    auto square = Square(Vector2(10.0f, 0.0f));
    square->points[2] = Vector3(300.0f, 100.0f, 0.0f);  // a 400 x 200 bounding box
    // The box spans x from -100 to 300 and y from -100 to 100; the radius is half its longer side.
    EXPECT_NEAR(square->GetRadius(), 200.0f, kEps);

    Path before = square->GetPath();
    Vector2 centroid = square->GetCenter();
    ExpectNear(centroid, Kelmo::ZeRere2D::GetCenter(before));

    // Moves the pivot while the outline stays put in the world, so the local corners must shift
    // the opposite way. That is why the path is saved beforehand and compared point by point.
    square->Recenter(Vector2(50.0f, 20.0f));
    Vector3 pivot = square->transform()->position();
    EXPECT_NEAR(pivot.x, 50.0f, kEps);
    EXPECT_NEAR(pivot.y, 20.0f, kEps);
    Path after = square->GetPath();
    ASSERT_EQ(after.Count(), before.Count());
    for (int i = 0; i < after.Count(); ++i) ExpectNear(after[i], before[i]);
}

TEST_F(TileShapeTest, WorldPathFollowsTheTransformAndBaseCentreIsThePosition) {
    auto polygon = MakeShape<TileShape_Polygon>("Polygon", Vector2(10.0f, 20.0f));
    polygon->sides = 4;
    polygon->radius = 100.0f;
    polygon->transform()->localEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    // Corner 0 is at (100, 0) locally; the quarter turn takes it to (0, 100), and the position
    // adds (10, 20).
    ExpectNear(polygon->GetPath()[0], Vector2(10.0f, 120.0f));
    ExpectNear(polygon->GetCenter(), Vector2(10.0f, 20.0f));
}

// --- validity and flags ---

TEST_F(TileShapeTest, ValidityNeedsRoomForTheMortar) {
    auto circle = MakeShape<TileShape_Circle>("Circle");
    auto line = MakeShape<TileShape_Line>("Line");
    auto polygon = MakeShape<TileShape_Polygon>("Polygon");
    auto path = MakeShape<TileShape_Path>("Path");
    // Pairs a shape with a pointer to its own radius, so one loop can change the radius of three
    // different types and query them through the base class.
    struct Case {
        TileShape* shape;
        float* radius;
    };
    for (Case c : {Case{circle.get(), &circle->radius}, Case{line.get(), &line->radius},
                   Case{polygon.get(), &polygon->radius}}) {
        *c.radius = 8.0f;
        // With mortar a radius of 8 is still too small, while 8.5 is enough.
        EXPECT_FALSE(c.shape->isValid()) << c.shape->name();
        *c.radius = 8.5f;
        EXPECT_TRUE(c.shape->isValid()) << c.shape->name();
        *c.radius = 1.0f;
        // Without mortar there is nothing to make room for, so even a radius of 1 passes.
        c.shape->hasMortar = false;
        EXPECT_TRUE(c.shape->isValid()) << c.shape->name();
    }
    // A path shape has no radius field to set: it is invalid while it has no corners and valid
    // with the default square.
    EXPECT_FALSE(path->isValid());
    path->Reset();
    EXPECT_TRUE(path->isValid());
}

TEST_F(TileShapeTest, ExteriorMortarNeedsMortarAndTwoDifferentIndices) {
    auto polygon = MakeShape<TileShape_Polygon>("Polygon");
    // Both indices start out equal, which means no exterior stretch.
    EXPECT_FALSE(polygon->hasExteriorMortar());
    polygon->exteriorIndexEnd = 2;
    EXPECT_TRUE(polygon->hasExteriorMortar());
    polygon->hasMortar = false;
    EXPECT_FALSE(polygon->hasExteriorMortar());
}

TEST_F(TileShapeTest, OnValidateClampsTheIndicesIntoTheOutline) {
    auto polygon = MakeShape<TileShape_Polygon>("Polygon");
    polygon->exteriorIndexStart = -2;
    polygon->exteriorIndexEnd = 9;
    polygon->OnValidate();
    EXPECT_EQ(polygon->exteriorIndexStart, 0);
    // The default polygon has six sides, and the upper limit is 6 rather than 5 because the closed
    // run ends with point 0 repeated at index 6.
    EXPECT_EQ(polygon->exteriorIndexEnd, 6);
}

// --- mortar seams ---

struct Seam {
    bool exterior;
    int from;
    // Inclusive, so a seam has to - from + 1 points, and the next seam starts at this same point.
    int to;
};
struct SeamCase {
    int start;
    int end;
    std::vector<Seam> seams;
};

class MortarSeamTest : public TileShapeTest, public ::testing::WithParamInterface<SeamCase> {};

// Ten outline points, so the closed run has indices 0 .. 10 and index 10 is point 0.
TEST_P(MortarSeamTest, SeamsSplitTheClosedRunAndShareTheirJoints) {
    const SeamCase& c = GetParam();
    auto polygon = MakeShape<TileShape_Polygon>("Decagon", Vector2(30.0f, -40.0f));
    polygon->sides = 10;
    polygon->radius = 100.0f;
    polygon->exteriorIndexStart = c.start;
    polygon->exteriorIndexEnd = c.end;
    Path world = polygon->GetPath();
    // Repeating the first point at index 10 lets an expected seam be a plain slice, with no
    // wrapping of indices.
    world.Add(world[0]);

    auto seams = polygon->GetMortarData();
    ASSERT_EQ(seams.size(), c.seams.size());
    EXPECT_EQ(polygon->GetMortarPathCount(), static_cast<int>(c.seams.size()));
    for (std::size_t i = 0; i < seams.size(); ++i) {
        const Seam& want = c.seams[i];
        SCOPED_TRACE("seam " + std::to_string(i));
        EXPECT_EQ(seams[i]->isExterior, want.exterior);
        ASSERT_EQ(seams[i]->path.Count(), want.to - want.from + 1);
        for (int k = 0; k < seams[i]->path.Count(); ++k) ExpectNear(seams[i]->path[k], world[want.from + k]);
    }
}

// With start 2 and end 5 the exterior lies between two interior seams. With 7 and 3 it passes over
// point 0, so it is cut there into 0-3 and 7-10 around the interior 3-7; with 10 and 3 the second
// piece would have no length and is left out. An end of 0 after a larger start counts as 10. Equal
// indices mean no exterior, and the loop is then halved at point 5 wherever the two indices are.
INSTANTIATE_TEST_SUITE_P(
    Indices, MortarSeamTest,
    ::testing::Values(SeamCase{2, 5, {{false, 0, 2}, {true, 2, 5}, {false, 5, 10}}},
                      SeamCase{7, 3, {{true, 0, 3}, {false, 3, 7}, {true, 7, 10}}},
                      SeamCase{10, 3, {{true, 0, 3}, {false, 3, 10}}},
                      SeamCase{5, 5, {{false, 0, 5}, {false, 5, 10}}},
                      SeamCase{0, 0, {{false, 0, 5}, {false, 5, 10}}},
                      SeamCase{0, 10, {{true, 0, 10}}},
                      SeamCase{0, 5, {{true, 0, 5}, {false, 5, 10}}},
                      SeamCase{3, 0, {{false, 0, 3}, {true, 3, 10}}},
                      // Indices outside the outline are taken as its nearest end.
                      SeamCase{15, 3, {{true, 0, 3}, {false, 3, 10}}},
                      SeamCase{-4, 5, {{true, 0, 5}, {false, 5, 10}}}));

TEST_F(TileShapeTest, SeamCountAgreesWithTheSeamsForEveryIndexPair) {
    auto polygon = MakeShape<TileShape_Polygon>("Heptagon");
    polygon->sides = 7;
    // The closed run has indices 0 to 7, so the loops also step outside it on both sides.
    // GetMortarPathCount has to treat wrapping, equal and out-of-range pairs just as GetMortarData
    // does; a change to one needs the same change in the other.
    for (int s = -1; s <= 9; ++s) {
        for (int e = -1; e <= 9; ++e) {
            polygon->exteriorIndexStart = s;
            polygon->exteriorIndexEnd = e;
            EXPECT_EQ(polygon->GetMortarPathCount(), static_cast<int>(polygon->GetMortarData().size()))
                << "s = " << s << ", e = " << e;
        }
    }
}

TEST_F(TileShapeTest, EmptyOutlineHasNoSeams) {
    auto polygon = MakeShape<TileShape_Polygon>("Nothing");
    polygon->sides = 0;
    EXPECT_TRUE(polygon->GetMortarData().empty());
    EXPECT_EQ(polygon->GetMortarPathCount(), 0);
}

// --- offsets: face, mortar bands, collider ---

TEST_F(TileShapeTest, InnerOutlineIsInsetBySixWorldUnitsInLocalSpace) {
    auto circle = MakeShape<TileShape_Circle>("Circle", Vector2(1000.0f, -500.0f));
    circle->radius = 100.0f;
    circle->transform()->localEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
    // The result is in local space, so distances are taken from (0, 0) despite the shape's
    // position and rotation.
    std::shared_ptr<Path> inner = circle->GetInnerOutline();
    ASSERT_TRUE(inner);
    // The 60-gon's corners sit at 100, so the inset corners at 100 - 6 / cos(3 degrees).
    EXPECT_GT(MinDistance(*inner, Vector2(0, 0)), 93.7f);
    EXPECT_LT(MaxDistance(*inner, Vector2(0, 0)), 94.01f);

    // The inset is taken in world units: at scale 2 it is 3 local units.
    circle->transform()->localScale(Vector3(2.0f, 2.0f, 1.0f));
    inner = circle->GetInnerOutline();
    ASSERT_TRUE(inner);
    EXPECT_LT(MaxDistance(*inner, Vector2(0, 0)), 97.01f);
    EXPECT_GT(MaxDistance(*inner, Vector2(0, 0)), 96.9f);

    circle->hasMortar = false;
    circle->transform()->localScale(Vector3(1.0f, 1.0f, 1.0f));
    inner = circle->GetInnerOutline();
    ASSERT_TRUE(inner);
    // With mortar off there is no inset, and the corners are back at the full radius.
    EXPECT_NEAR(MaxDistance(*inner, Vector2(0, 0)), 100.0f, 0.01f);
}

TEST_F(TileShapeTest, InnerOutlineIsNoneWhenTheInsetEatsTheShape) {
    auto polygon = MakeShape<TileShape_Polygon>("Tiny");
    polygon->radius = 5.0f;
    EXPECT_FALSE(polygon->isValid());
    // The hexagon's edges are about 4.3 from its centre, less than the inset of 6, so nothing is
    // left. The answer is then a null pointer, not an empty path.
    EXPECT_EQ(polygon->GetInnerOutline(), nullptr);
}

TEST_F(TileShapeTest, MortarBandIsEightWideOutsideAndSixInside) {
    auto square = Square(Vector2(500.0f, 500.0f));
    square->exteriorIndexStart = 0;
    square->exteriorIndexEnd = 1;  // the left edge is the silhouette
    auto seams = square->GetMortarData();
    // The exterior seam is edge 0 alone, and the other three edges form a single interior seam.
    ASSERT_EQ(seams.size(), 2u);
    for (const auto& seam : seams) {
        std::shared_ptr<Path> band = square->GetMortarOutline(*seam);
        ASSERT_TRUE(band);
        const float halfWidth = seam->isExterior ? 8.0f : 6.0f;
        // Back in world space, every band point lies at the half-width from the seam.
        Path world = *band;
        // The band comes back in local space while the seam's path is in world space, so a copy of
        // the band is converted before measuring.
        Kelmo::ZeRere2D::LocalToGlobal(world, square->transform());
        for (const Vector2& p : world) {
            float nearest = std::numeric_limits<float>::infinity();
            for (int k = 1; k < seam->path.Count(); ++k) {
                // Takes the closest of the seam's segments, because a band point near a corner is
                // at the half-width from one edge and farther from the others.
                nearest = std::min(nearest, SegmentDistance(p, seam->path[k - 1], seam->path[k]));
            }
            EXPECT_NEAR(nearest, halfWidth, 0.05f);
        }
    }
}

struct ColliderCase {
    float stretch;
    int degrees;
    bool hasMortar;
    // The start index stays at 0, so a non-zero value here marks an exterior stretch, which counts
    // only while hasMortar is set.
    int exteriorEnd;
    bool circleCollider;
};

class CircleColliderTest : public TileShapeTest, public ::testing::WithParamInterface<ColliderCase> {};

TEST_P(CircleColliderTest, OnlyAPlainFullCircleWithoutExteriorGetsACircleCollider) {
    const ColliderCase& c = GetParam();
    auto circle = MakeShape<TileShape_Circle>("Circle");
    circle->radius = 100.0f;
    circle->stretch = c.stretch;
    circle->degrees = c.degrees;
    circle->hasMortar = c.hasMortar;
    circle->exteriorIndexEnd = c.exteriorEnd;
    Ref<Engine::Collider2D> collider = circle->CreateCollider();
    ASSERT_TRUE(collider);
    EXPECT_EQ(circle->GetComponent<Engine::Collider2D>(), collider);
    auto asCircle = collider.As<Engine::CircleCollider2D>();
    EXPECT_EQ(static_cast<bool>(asCircle), c.circleCollider);
    if (asCircle) {
        // The circle collider is 3 larger than the radius, and the table expects the same with
        // mortar on and off.
        EXPECT_FLOAT_EQ(asCircle->radius(), 103.0f);
    } else {
        EXPECT_TRUE(collider.As<Engine::PolygonCollider2D>());
    }
}

// The second and third rows differ only in mortar: an end index of 5 is ignored without it and
// forces a polygon with it. The last row has the same 60 outline points as a full circle, but 356
// degrees still gets a polygon collider.
INSTANTIATE_TEST_SUITE_P(Kinds, CircleColliderTest,
                         ::testing::Values(ColliderCase{0.0f, 360, true, 0, true}, ColliderCase{0.0f, 360, false, 5, true},
                                           ColliderCase{0.0f, 360, true, 5, false}, ColliderCase{0.2f, 360, true, 0, false},
                                           ColliderCase{0.0f, 356, true, 0, false}));

TEST_F(TileShapeTest, ColliderIsTheLocalOutlineGrownBySixWithRoundCorners) {
    auto square = Square(Vector2(300.0f, 0.0f));
    square->transform()->localEulerAngles(Vector3(0.0f, 0.0f, 20.0f));
    auto collider = square->CreateCollider().As<Engine::PolygonCollider2D>();
    ASSERT_TRUE(collider);
    ASSERT_EQ(collider->pathCount(), 1);
    Path grown(collider->GetPath(0));
    Path outline = square->GetLocalPath();
    for (const Vector2& p : grown) {
        float nearest = std::numeric_limits<float>::infinity();
        // The modulo brings in the closing edge from corner 3 back to corner 0.
        for (int k = 0; k < 4; ++k) nearest = std::min(nearest, SegmentDistance(p, outline[k], outline[(k + 1) % 4]));
        EXPECT_LE(nearest, 6.0f + 1e-3f);
        EXPECT_GE(nearest, 6.0f - 0.1f);  // the arc tolerance is 10000 scaled units, 0.1 world units
    }
    // Round corners of that tolerance take a handful of points each, not hundreds.
    EXPECT_GE(grown.Count(), 4 * 3);
    // Bounds the points spent on the four rounded corners, which keeps the collider light.
    EXPECT_LE(grown.Count(), 4 * 8);
    // It is in local space: the object's pose does not enter.
    EXPECT_NEAR(Kelmo::ZeRere2D::GetPathBounds(grown).xMax(), 106.0f, 1e-2f);

    auto plain = Square();
    plain->hasMortar = false;
    auto bare = plain->CreateCollider().As<Engine::PolygonCollider2D>();
    // Without mortar the outline is not grown, so the path keeps its four plain corners.
    EXPECT_EQ(bare->GetPath(0).size(), 4u);
}

TEST_F(TileShapeTest, MiterJoinsKeepTheirPointUpToTenTimesTheOffset) {
    // A sharp corner of 20 degrees at the origin: its miter reaches 6 / sin(10 degrees), about 34.6.
    auto wedge = MakeShape<TileShape_Path>("Wedge");
    // Half the height of the wedge at x = 200, about 35.3, which opens 10 degrees to either side
    // of the x axis.
    const float spread = 200.0f * std::tan(10.0f * Engine::Mathf::Deg2Rad);
    wedge->points = {Vector3(0.0f, 0.0f, 0.0f), Vector3(200.0f, -spread, 0.0f), Vector3(200.0f, spread, 0.0f)};
    wedge->joinType = TileShape::kJoinMiter;
    auto collider = wedge->CreateCollider().As<Engine::PolygonCollider2D>();
    ASSERT_TRUE(collider);
    Path grown(collider->GetPath(0));
    // The spike is about 5.8 times the offset of 6, below the limit of ten, so it has to survive.
    // If it were cut off, the left bound would lie much closer to -6.
    EXPECT_NEAR(Kelmo::ZeRere2D::GetPathBounds(grown).xMin(), -6.0f / std::sin(10.0f * Engine::Mathf::Deg2Rad), 0.05f);
}

TEST_F(TileShapeTest, ColliderOfAnEmptyOutlineIsAnErrorAndAddsNothing) {
    auto polygon = MakeShape<TileShape_Polygon>("Nothing");
    polygon->sides = 0;
    EXPECT_THROW(polygon->CreateCollider(), Engine::InvalidOperationException);
    // The outline has to be checked before the component is added, so that a failed call leaves
    // the object as it was.
    EXPECT_FALSE(polygon->GetComponent<Engine::Collider2D>());
}

TEST_F(TileShapeTest, GizmosDrawTheSeamsOnlyUntilTheTileIsBuilt) {
    auto polygon = MakeShape<TileShape_Polygon>("Polygon");
    polygon->exteriorIndexEnd = 2;
    EXPECT_TRUE(polygon->canEdit());
    // The recorded calls pile up across draws, so they are cleared before each one that is
    // examined.
    Engine::Gizmos::Clear();
    polygon->OnDrawGizmos();
    int lines = 0;
    int yellow = 0;
    for (const auto& call : Engine::Gizmos::calls()) {
        // Other gizmo shapes may be drawn as well; just the seam lines are counted.
        if (call.shape != Engine::Gizmos::Shape::Line) continue;
        ++lines;
        if (call.color == Engine::Color::yellow()) ++yellow;
    }
    EXPECT_EQ(lines, 6);  // two exterior edges and four interior ones
    EXPECT_EQ(yellow, 2);

    // Building the tile ends editing of the shape: canEdit turns false and the seam lines are no
    // longer drawn.
    Testing::BuildTile(Ref<GameObject>(polygon->gameObject()));
    EXPECT_FALSE(polygon->canEdit());
    Engine::Gizmos::Clear();
    polygon->OnDrawGizmos();
    for (const auto& call : Engine::Gizmos::calls()) EXPECT_NE(call.shape, Engine::Gizmos::Shape::Line);
}

} // namespace
} // namespace TileTests
