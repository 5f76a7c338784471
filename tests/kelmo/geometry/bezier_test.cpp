/*
 * Checks the curve and polyline helpers by running them on small chains whose results can be
 * worked out by hand. A chain holds an anchor, two handles and the next anchor, and neighbouring
 * segments share an anchor, so n segments need 3n + 1 points. Point lookup, sampling and length
 * are compared as plain return values. The drawing helpers return nothing to compare, so their
 * tests read back the lines recorded by Gizmos and Debug. That record is shared state, which the
 * fixture empties around each drawing test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Gizmos.h"
#include "engine/text/OverflowException.h"
#include "kelmo/geometry/ZeRere3D.h"

using Engine::Vector3;
namespace Z3 = Kelmo::ZeRere3D;
using Polyline = Kelmo::ZeRere3D::Polyline;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(ZeRere3DTest, LerpPathByFractionOfLength) {
    // The path is 4 long, so a fraction t stands for the distance 4t: 0.75 is 3 units, which is
    // the whole first segment plus 1 up the second, at (2, 1, 0). Fractions below 0 or above 1
    // stop at the first or last point.
    Polyline path{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    const std::pair<float, Vector3> cases[] = {
        {0.0f, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {0.75f, {2, 1, 0}}, {0.25f, {1, 0, 0}},
        {5.0f, {2, 2, 0}}, {1.0f, {2, 2, 0}}, {-1.0f, {0, 0, 0}},
    };
    for (const auto& [t, point] : cases) EXPECT_EQ(Z3::LerpPath(path, t), point) << t;
    // A segment of length 0 is passed over.
    EXPECT_EQ(Z3::LerpPath(Polyline{{0, 0, 0}, {0, 0, 0}, {0, 0, 4}}, 0.5f), Vector3(0, 0, 2));
    EXPECT_EQ(Z3::LerpPath(Polyline{{1, 2, 3}}, 0.5f), Vector3(1, 2, 3));

    // An empty path has no point to return, and the exception type depends on the fraction: 0 and
    // 0.5 fail in different ways, and callers may catch either.
    EXPECT_THROW(Z3::LerpPath(Polyline{}, 0.0f), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Z3::LerpPath(Polyline{}, 0.5f), Engine::OverflowException);
}

TEST(ZeRere3DTest, EvalBezierPerAxis) {
    Vector3 p0(0, 0, 0), p1(0, 1, 2), p2(1, 1, 2), p3(1, 0, 4);
    EXPECT_EQ(Z3::EvalBezier(0.0f, p0, p1, p2, p3), p0);
    EXPECT_EQ(Z3::EvalBezier(1.0f, p0, p1, p2, p3), p3);
    // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so y = 3/8 + 3/8 = 0.75 and z = 6/8
    // + 6/8 + 4/8 = 2. The axes hold different values, so mixing them up would show.
    ExpectNear(Z3::EvalBezier(0.5f, p0, p1, p2, p3), {0.5f, 0.75f, 2.0f});
}

TEST(ZeRere3DTest, BezierPathSamplesWholeSegments) {
    // Evenly spaced control points on a line make the curve linear in t, so three steps land on
    // the control points themselves.
    Polyline straight{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Polyline sampled = Z3::GetBezierPath(straight, 3);
    ASSERT_EQ(sampled.Count(), 4);
    ExpectNear(sampled[0], {0, 0, 0});
    ExpectNear(sampled[1], {1, 0, 0});
    ExpectNear(sampled[2], {2, 0, 0});
    ExpectNear(sampled[3], {3, 0, 0});

    Polyline seven{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}, {2, -1, 0}, {2, 0, 0}};
    struct Case {
        int32_t controlPoints;
        int32_t steps;
        int32_t expectedCount;
    };
    // With positive steps the count is whole segments times steps plus 1: 7 points and 4 steps
    // give 2 * 4 + 1 = 9. Leftover points that do not complete a segment add nothing, so 5 and 6
    // points count like 4. Zero or negative steps leave one point, and fewer than 4 control points
    // leave none.
    const Case cases[] = {
        {7, 2, 5}, {7, 4, 9}, {6, 2, 3}, {5, 2, 3}, {4, 0, 1}, {7, -1, 1}, {3, 5, 0}, {0, 5, 0},
    };
    for (const auto& c : cases) {
        Polyline chain(seven.items().begin(), seven.items().begin() + c.controlPoints);
        EXPECT_EQ(Z3::GetBezierPath(chain, c.steps).Count(), c.expectedCount)
            << c.controlPoints << " points, " << c.steps << " steps";
    }
    Polyline twoSegments = Z3::GetBezierPath(seven, 2);
    EXPECT_EQ(twoSegments[2], seven[3]);  // the end of the first segment, listed once
    EXPECT_EQ(twoSegments[4], seven[6]);

    EXPECT_THROW(Z3::GetBezierPath(straight, 16777217), Engine::ArgumentOutOfRangeException);
}

TEST(ZeRere3DTest, BezierLengthWithAbsoluteThresholds) {
    struct Case {
        std::vector<Vector3> chain;
        float length;
        float tolerance;
    };
    // The arc through (0, 1) and (1, 1) is exactly 2 long, yet 3 is expected because it is too
    // small to be split. The same arc 100 times larger is split and comes out near its exact
    // length of 200, slightly above it since a control polygon is never shorter than its curve.
    // Results therefore do not scale with the input.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3.0f, 1e-6f},
        // Small and curved: never split, measured as its control polygon.
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 3.0f, 1e-6f},
        // Large: split until the pieces are short or straight enough.
        {{{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}, 200.3f, 0.05f},
        // Two segments add up; the extra control points are ignored.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {9, 9, 9}}, 6.0f, 1e-6f},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.0f, 0.0f},
        {{}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Z3::GetBezierLength(c.chain), c.length, c.tolerance) << c.chain.size();
}

TEST(ZeRere3DTest, BezierLengthEndsOnAnyInput) {
    // Coordinates that are not finite give a length that is not finite.
    const std::vector<Vector3> notFinite[] = {
        {{0, 0, 0}, {0, kNaN, 0}, {100, 100, 0}, {100, 0, 0}},
        {{0, 0, 0}, {0, 100, 0}, {kInf, 100, 0}, {100, 0, 0}},
        {{-kInf, 0, 0}, {0, 100, 0}, {100, 100, 0}, {kInf, 0, 0}},
    };
    for (const auto& chain : notFinite) EXPECT_FALSE(std::isfinite(Z3::GetBezierLength(chain)));

    // Far from the origin, where float spacing is coarser than the curve's pieces.
    float far = Z3::GetBezierLength(std::vector<Vector3>{{1e9f, 1e9f, 0}, {1e9f, 1e9f + 256, 0},
                                                         {1e9f + 256, 1e9f + 256, 0}, {1e9f + 256, 1e9f, 0}});
    // Near 1e9 neighbouring floats are 64 apart, so the 256 wide arc spans only four steps. The
    // exact length is 512 and the control polygon measures 768, which is the upper bound.
    EXPECT_GT(far, 256.0f * 1.5f);
    EXPECT_LE(far, 256.0f * 3.0f);

    // Large curves split only until their pieces are straight enough.
    float large = Z3::GetBezierLength(std::vector<Vector3>{{0, 0, 0}, {0, 1e15f, 0}, {1e15f, 1e15f, 0}, {1e15f, 0, 0}});
    EXPECT_NEAR(large, 2.0e15f, 0.01e15f);
    // Lengths whose squares overflow single precision are infinite.
    EXPECT_EQ(Z3::GetBezierLength(std::vector<Vector3>{{0, 0, 0}, {0, 1e30f, 0}, {1e30f, 1e30f, 0}, {1e30f, 0, 0}}),
              kInf);

    // A handle on its end point (a zero direction) still ends, between the length
    // through the curve's midpoint (50, 37.5) and the control polygon.
    float cusp = Z3::GetBezierLength(std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}, {100, 100, 0}, {100, 0, 0}});
    // The midpoint lies 62.5 from both ends, hence 125.
    EXPECT_GT(cusp, 125.0f);
    EXPECT_LT(cusp, 100.0f + 100.0f * std::sqrt(2.0f));
}

class ZeRere3DDrawTest : public ::testing::Test {
protected:
    // Recorded lines outlive a test, so they are cleared beforehand for exact counts and
    // afterwards to leave nothing for later tests.
    void SetUp() override {
        Engine::Gizmos::Clear();
        Engine::Debug::ClearDrawnLines();
    }
    void TearDown() override {
        Engine::Gizmos::Clear();
        Engine::Debug::ClearDrawnLines();
    }
};

TEST_F(ZeRere3DDrawTest, PathGizmosOpenAndClosed) {
    Z3::DrawPathGizmos(Polyline{{1, 1, 1}}, false);
    EXPECT_TRUE(Engine::Gizmos::calls().empty());
    // Closing a path adds a line from the last point to the first, even when both are the same
    // point and the line has no length.
    Z3::DrawPathGizmos(Polyline{{1, 1, 1}}, true);
    ASSERT_EQ(Engine::Gizmos::calls().size(), 1u);
    EXPECT_EQ(Engine::Gizmos::calls()[0].from, Vector3(1, 1, 1));
    EXPECT_EQ(Engine::Gizmos::calls()[0].to, Vector3(1, 1, 1));

    Engine::Gizmos::Clear();
    Z3::DrawPathGizmos(Polyline{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    const auto& calls = Engine::Gizmos::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].shape, Engine::Gizmos::Shape::Line);
    EXPECT_EQ(calls[2].from, Vector3(1, 1, 0));
    EXPECT_EQ(calls[2].to, Vector3(0, 0, 0));
    Engine::Gizmos::Clear();
    Z3::DrawPathGizmos(Polyline{}, true);
    Z3::DrawPathGizmos(Polyline{}, false);
    EXPECT_TRUE(Engine::Gizmos::calls().empty());
}

TEST_F(ZeRere3DDrawTest, BezierDrawingJoinsTheSampledEnds) {
    Polyline arc{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    // Four steps sample five points, joined by four lines; closing adds the fifth, from the arc's
    // end back to its start.
    Z3::DrawBezierGizmos(arc, true, 4);
    const auto& calls = Engine::Gizmos::calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].from, Vector3(1, 0, 0));
    EXPECT_EQ(calls[4].to, Vector3(0, 0, 0));

    Engine::Color red(1, 0, 0, 1);
    Z3::DrawBezierDebug(arc, red, 2.5f, false, 4);
    const auto& lines = Engine::Debug::drawnLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].start, Vector3(0, 0, 0));
    EXPECT_EQ(lines[3].end, Vector3(1, 0, 0));
    EXPECT_EQ(lines[1].color, red);
    EXPECT_EQ(lines[1].duration, 2.5f);

    Engine::Debug::ClearDrawnLines();
    // Two points closed give a line there and a line back.
    Z3::DrawPathDebug(Polyline{{0, 0, 0}, {0, 0, 1}}, red, 0.0f, true);
    EXPECT_EQ(Engine::Debug::drawnLines().size(), 2u);
}

} // namespace
