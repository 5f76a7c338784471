// Ear-clipping triangulation of one outline ring.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry/EarClipping.h"
#include "geometry_checks.h"

namespace {

using namespace Engine;
using GeometryChecks::EvenOddInside;
using GeometryChecks::Reversed;
using GeometryChecks::Shifted;
using GeometryChecks::Star;

struct RingCase {
    std::string name;
    std::vector<Vector2> ring;
    double area;         // of the outline, by hand
    int32_t triangles;   // expected count
};

std::vector<RingCase> Cases() {
    std::vector<RingCase> cases;
    cases.push_back({"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6.0, 1});
    cases.push_back({"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0, 2});
    // An L of three unit squares.
    cases.push_back({"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0, 4});
    // A U: 3 x 3 with a 1 x 2 notch from the top.
    cases.push_back({"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7.0, 6});
    // A comb with three teeth: base 5 x 1, teeth 1 x 2 at x = 0, 2, 4.
    cases.push_back({"comb",
                     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                     11.0, 10});
    // Midpoints on every side of a 2 x 2 square: straight corners stay corners.
    cases.push_back({"square with collinear points",
                     {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, 4.0, 6});
    // Three collinear points on one side of a triangle.
    cases.push_back({"fan of a straight side", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 2}}, 4.0, 4});
    // An arrow head: the triangle (0,0) (4,0) (2,4) less the notch up to the reflex corner (2, 1).
    cases.push_back({"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 8.0 - 2.0, 2});
    // A 60-point circle of radius 100, the outline of a round tile.
    {
        std::vector<Vector2> circle;
        for (int i = 0; i < 60; ++i) {
            double a = i * 6.0 * 3.14159265358979323846 / 180.0;
            circle.push_back({static_cast<float>(100.0 * std::cos(a)), static_cast<float>(100.0 * std::sin(a))});
        }
        double area = 0.5 * 60 * 100.0 * 100.0 * std::sin(2.0 * 3.14159265358979323846 / 60.0);
        cases.push_back({"60-point circle", circle, area, 58});
    }
    // A concave star (12 points alternating radii 10 and 4).
    cases.push_back({"star", Star(6, 10.0f, 4.0f), GeometryChecks::StarArea(6, 10.0, 4.0), 10});
    // Far from the origin, as arena tiles are.
    cases.push_back({"L at (3000, -2000)", Shifted({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {3000, -2000}),
                     300.0, 4});
    return cases;
}

void ExpectTriangulates(const std::vector<Vector2>& ring, double area, int32_t triangles, const std::string& label) {
    SCOPED_TRACE(label);
    std::vector<int32_t> idx = EarClipping::Triangulate(ring);
    ASSERT_EQ(idx.size() % 3, 0u);
    EXPECT_EQ(static_cast<int32_t>(idx.size() / 3), triangles);
    double sum = 0.0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(idx[t + k], 0);
            ASSERT_LT(idx[t + k], static_cast<int32_t>(ring.size()));
        }
        Vector2 a = ring[idx[t]], b = ring[idx[t + 1]], c = ring[idx[t + 2]];
        double cross = EarClipping::Cross(a, b, c);
        EXPECT_GT(cross, 0.0) << "triangle " << t / 3 << " is not counter-clockwise";
        sum += 0.5 * cross;
        // Every triangle lies in the outline (its centroid does).
        Vector2 centroid((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f);
        EXPECT_TRUE(EvenOddInside(ring, centroid)) << "triangle " << t / 3 << " sticks out";
    }
    // Together they cover the outline exactly once.
    EXPECT_NEAR(sum, area, 1e-6 * std::max(1.0, area));
}

TEST(EarClippingTest, SimplePolygonsGiveNMinusTwoCounterClockwiseTrianglesCoveringTheArea) {
    for (const RingCase& c : Cases()) {
        EXPECT_NEAR(EarClipping::SignedArea(c.ring), c.area, 1e-6 * std::max(1.0, c.area)) << c.name;
        ExpectTriangulates(c.ring, c.area, c.triangles, c.name);
    }
}

TEST(EarClippingTest, ClockwiseRingsGiveTheSameCoverInCounterClockwiseTriangles) {
    for (const RingCase& c : Cases()) {
        std::vector<Vector2> cw = Reversed(c.ring);
        EXPECT_NEAR(EarClipping::SignedArea(cw), -c.area, 1e-6 * std::max(1.0, c.area)) << c.name;
        ExpectTriangulates(cw, c.area, c.triangles, c.name + " (clockwise)");
    }
}

TEST(EarClippingTest, RepeatedPointsAreSkippedAndIndicesStillPointIntoTheInput) {
    // Square with a doubled corner, a tripled corner and the first point closing the ring.
    std::vector<Vector2> ring{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, {2, 2}, {0, 2}, {0, 0}};
    std::vector<int32_t> idx = EarClipping::Triangulate(ring);
    ASSERT_EQ(idx.size(), 6u);
    std::set<int32_t> used(idx.begin(), idx.end());
    // The closing repeat (index 7) and the later copies are never used.
    EXPECT_EQ(used, (std::set<int32_t>{0, 1, 3, 6}));
    ExpectTriangulates(ring, 4.0, 2, "repeated points");
}

TEST(EarClippingTest, DegenerateRingsGiveNothing) {
    EXPECT_TRUE(EarClipping::Triangulate(std::vector<Vector2>{}).empty());
    EXPECT_TRUE(EarClipping::Triangulate(std::vector<Vector2>{{1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(EarClipping::Triangulate(std::vector<Vector2>{{1, 1}, {1, 1}, {1, 1}, {1, 1}}).empty());
    // All on one line: no area, no triangle of positive area to give.
    EXPECT_TRUE(EarClipping::Triangulate(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
}

TEST(EarClippingTest, SelfCrossingRingsEndWithoutNegativeTriangles) {
    // A bow tie and a ring that folds back over itself.
    std::vector<std::vector<Vector2>> rings{
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {6, 2}, {-2, 2}},
        {{0, 0}, {3, 0}, {3, 3}, {1, 3}, {1, -1}, {2, -1}, {2, 4}, {0, 4}},
    };
    for (const auto& ring : rings) {
        std::vector<int32_t> idx = EarClipping::Triangulate(ring);
        EXPECT_LE(idx.size(), 3 * (ring.size() - 2));
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            EXPECT_GT(EarClipping::Cross(ring[idx[t]], ring[idx[t + 1]], ring[idx[t + 2]]), 0.0);
        }
    }
}

TEST(EarClippingTest, ManyVertexStarsOfEveryWinding) {
    for (int points : {5, 16, 40, 100}) {
        std::vector<Vector2> star = Star(points, 50.0f, 20.0f);
        double area = GeometryChecks::StarArea(points, 50.0, 20.0);
        ExpectTriangulates(star, area, 2 * points - 2, std::to_string(points) + "-point star");
        ExpectTriangulates(Reversed(star), area, 2 * points - 2, std::to_string(points) + "-point star, clockwise");
    }
}

} // namespace
