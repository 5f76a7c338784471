// Single, grid, hex and circle patterns: the cells they output, where the flood
// starts, the order it takes queued points in and its cell limit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/battle/beast/ScalePattern_Circles.h"
#include "game/battle/beast/ScalePattern_Grid.h"
#include "game/battle/beast/ScalePattern_Hex.h"
#include "game/battle/beast/ScalePattern_Single.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "support/LogCapture.h"
#include "PatternsFixture.h"

namespace PatternTests {
namespace {

using DM::ScalePattern;

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(PatternsTest, SingleReturnsACopyOfTheSoftOutline) {
    SetOutline(Rect(0, 0, 100, 50));
    DM::ScalePattern_Single single;
    auto outlines = single.GenerateOutlines(*generator);
    ASSERT_EQ(outlines.Count(), 1);
    EXPECT_EQ(std::vector<Vector2>(outlines[0].begin(), outlines[0].end()), Rect(0, 0, 100, 50));
}

// The queued point added first after a removal takes the freed slot and is taken next.
TEST(LatticeFloodTest, TakesPointsInTheRuntimeSetOrder) {
    const Vector2 a(0, 0), b(1, 0), c(2, 0), d(3, 0);
    ScalePattern::LatticeFlood flood(a);
    std::vector<Vector2> visited;
    flood.Run([&](Vector2 p) {
        visited.push_back(p);
        if (p == a) {
            flood.Enqueue(b);
            flood.Enqueue(c);
        } else if (p == b) {
            flood.Enqueue(d);
        }
    });
    EXPECT_EQ(visited, (std::vector<Vector2>{a, b, d, c}));
    EXPECT_TRUE(flood.IsKnown(Vector2(2.0004f, 0.0f))) << "points equal in thousandths are one point";
    EXPECT_FALSE(flood.IsKnown(Vector2(2.002f, 0.0f)));
}

struct GridCase {
    const char* name;
    std::vector<Vector2> outline;
    bool alignToCorner;
    float angle;
    std::vector<Vector2> firstCell;           // empty: nothing is output
    std::set<std::pair<int, int>> firstCorners;  // the first corner of every output cell
};

class GridTest : public PatternsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, OutputsReachedCellsWithACornerInside) {
    const GridCase& c = GetParam();
    SetOutline(c.outline);
    generator->gridAlignToCorner = c.alignToCorner;
    generator->angle = c.angle;
    Testing::LogCapture log;
    DM::ScalePattern_Grid grid;
    auto outlines = grid.GenerateOutlines(*generator);
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(outlines.Count(), static_cast<int32_t>(c.firstCorners.size()));
    if (outlines.Count() == 0) return;
    ASSERT_EQ(outlines[0].Count(), 4);
    for (int32_t k = 0; k < 4; ++k) ExpectNear(outlines[0][k], c.firstCell[static_cast<std::size_t>(k)], c.name);
    std::set<std::pair<int, int>> corners;
    for (const auto& o : outlines) {
        corners.insert({static_cast<int>(std::lround(o[0].x)), static_cast<int>(std::lround(o[0].y))});
    }
    EXPECT_EQ(corners, c.firstCorners);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GridTest,
    ::testing::Values(
        // The first cell is the one above the cell centred on the origin; the
        // flood then covers the 3 x 2 block of cells with a corner inside.
        GridCase{"centred",
                 Rect(-60, -10, 60, 60),
                 false,
                 0.0f,
                 Rect(-50, 50, 50, 150),
                 {{-150, -50}, {-150, 50}, {-50, -50}, {-50, 50}, {50, -50}, {50, 50}}},
        // The outline lies inside the origin's own cell: the first cell taken
        // has no corner inside, so the run yields nothing though the origin is inside.
        GridCase{"first cell outside", Rect(-40, -40, 40, 40), false, 0.0f, {}, {}},
        // Aligned: the origin is the first corner of the first cell.
        GridCase{"aligned",
                 Rect(-5, -5, 20, 20),
                 true,
                 0.0f,
                 Rect(0, 0, 100, 100),
                 {{0, 0}, {0, -100}, {-100, 0}, {-100, -100}}},
        // Turned by 90 degrees: ux points up and uy to the left.
        GridCase{"turned",
                 Rect(-5, -5, 5, 5),
                 true,
                 90.0f,
                 {Vector2(0, 0), Vector2(0, 100), Vector2(-100, 100), Vector2(-100, 0)},
                 {{0, 0}, {100, 0}, {0, -100}, {100, -100}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST_F(PatternsTest, GridWithTheOriginOutsideLogsAndYieldsNothing) {
    SetOutline(Rect(10, 10, 20, 20));
    Testing::LogCapture log;
    DM::ScalePattern_Grid grid;
    EXPECT_EQ(grid.GenerateOutlines(*generator).Count(), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(PatternsTest, HexStartedOutsideStillOutputsTheOriginHexagon) {
    SetOutline(Rect(1000, 1000, 1010, 1010));
    generator->origin = Vector2(5, 5);
    DM::ScalePattern_Hex hex;
    auto outlines = hex.GenerateOutlines(*generator);
    ASSERT_EQ(outlines.Count(), 1);
    ExpectNear(outlines[0][0], Vector2(55, 5), "first corner at angle 0");
    ExpectNear(outlines[0][1], Vector2(5 + 25, 5 + 50 * std::sqrt(3.0f) / 2), "second corner at 60");
    EXPECT_EQ(hex.gizmoCenters.Count(), 0);
}

// The neighbours of a radius-50 hexagon lie 50 * sqrt(3) away at 30 + 60k
// degrees from the pattern's angle; only inside ones are queued.
TEST_F(PatternsTest, HexNeighboursLieAtTheLatticeDistanceAndAngles) {
    for (float angle : {0.0f, 15.0f}) {
        SetOutline(Rect(-100, -100, 100, 100));
        generator->angle = angle;
        DM::ScalePattern_Hex hex;
        auto outlines = hex.GenerateOutlines(*generator);
        ASSERT_EQ(outlines.Count(), 7) << angle;
        ExpectNear(Kelmo::ZeRere2D::GetCenter(outlines[0]), Vector2(0, 0), "origin cell");
        std::set<int> seen;
        for (int32_t i = 1; i < outlines.Count(); ++i) {
            const Vector2 center = Kelmo::ZeRere2D::GetCenter(outlines[i]);
            EXPECT_NEAR(center.magnitude(), 86.6025f, 0.01f);
            const float relative = Kelmo::ZeRere2D::GetAngle(center) - angle - 30.0f;
            const float k = relative / 60.0f;
            EXPECT_NEAR(k, std::round(k), 0.001f) << "angle " << relative;
            seen.insert(static_cast<int>(std::lround(k + 6.0f)) % 6);
        }
        EXPECT_EQ(seen.size(), 6u);
        // Every inside neighbour is listed each time it is met, repeats included.
        std::set<int32_t> distinct;
        for (const auto& c : hex.gizmoCenters) distinct.insert(c.GetHashCode());
        EXPECT_EQ(distinct.size(), 7u) << "the six neighbours and the origin, met again from them";
        EXPECT_EQ(hex.gizmoCenters.Count(), 6 + 6 * 3);
    }
}

TEST_F(PatternsTest, HexFloodStopsAtItsCellLimitWithAnError) {
    SetOutline(Rect(-5000, -5000, 5000, 5000));
    generator->hexRadius = 50.0f;
    Testing::LogCapture log;
    DM::ScalePattern_Hex hex;
    auto outlines = hex.GenerateOutlines(*generator);
    EXPECT_EQ(outlines.Count(), ScalePattern::LatticeFlood::kMaxCells);
    EXPECT_EQ(log.ErrorCount(), 1);
    // Distinct cells: the flood never takes a point twice.
    std::set<std::pair<int, int>> centers;
    for (const auto& o : outlines) {
        const Vector2 c = Kelmo::ZeRere2D::GetCenter(o);
        centers.insert({static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))});
    }
    EXPECT_EQ(centers.size(), 500u);
}

struct CircleCase {
    float resolution;
    int32_t points;
};

TEST(CirclePatternTest, GenerateCircleMakesTheNextWholeNumberOfPoints) {
    for (const CircleCase c : {CircleCase{30.0f, 30}, CircleCase{30.5f, 31}, CircleCase{0.0f, 0},
                               CircleCase{-4.0f, 0}, CircleCase{3.0f, 3}}) {
        const auto circle = DM::ScalePattern_Circles::GenerateCircle(Vector2(10, 0), 5.0f, c.resolution);
        ASSERT_EQ(circle.Count(), c.points) << c.resolution;
        if (c.points > 0) ExpectNear(circle[0], Vector2(15, 0), "starts at angle 0");
    }
    const auto triangle = DM::ScalePattern_Circles::GenerateCircle(Vector2(0, 0), 10.0f, 3.0f);
    ExpectNear(triangle[1], Kelmo::ZeRere2D::GetVector(120.0f, 10.0f), "second point at 360 / n");
}

// Circles touch: neighbours at twice the radius; the circles are not turned.
TEST_F(PatternsTest, CirclesSitOnATouchingLattice) {
    SetOutline(Rect(-60, -120, 60, 120));
    generator->angle = 60.0f;
    generator->circleRadius = 50.0f;
    generator->circleResolution = 8.0f;
    DM::ScalePattern_Circles circles;
    auto outlines = circles.GenerateOutlines(*generator);
    // Neighbours at 90 and 270 degrees (angle + 30 + 60k) fall inside; the rest are outside.
    ASSERT_EQ(outlines.Count(), 3);
    ExpectNear(outlines[1][0], Vector2(50, 100), "upper circle, first point at +x");
    ExpectNear(outlines[2][0], Vector2(50, -100), "lower circle");
    EXPECT_EQ(outlines[0].Count(), 8);
}

} // namespace
} // namespace PatternTests
