// Convex decomposition of one outline ring into pieces of bounded size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/geometry/ConvexDecomposition.h"
#include "engine/geometry/EarClipping.h"
#include "geometry_checks.h"

namespace {

using namespace Engine;
using GeometryChecks::Reversed;
using GeometryChecks::Star;

// Gives n corners counter-clockwise, starting at (radius, 0). With n = 8 they lie 45 degrees
// apart.
std::vector<Vector2> Circle(int n, float radius) {
    std::vector<Vector2> ring;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * GeometryChecks::kPi * i / n;
        ring.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))});
    }
    return ring;
}

bool IsInputPoint(const std::vector<Vector2>& ring, Vector2 p) {
    for (const Vector2& q : ring) {
        if (q.Equals(p)) return true;
    }
    return false;
}

// Pieces are strictly convex, counter-clockwise, within the limit, made of the
// input's own corners, and cover the outline's area exactly.
void ExpectCover(const std::vector<Vector2>& ring, const std::vector<std::vector<Vector2>>& pieces, int32_t maxVertices,
                 const std::string& label) {
    // Names the outline in each failure below, since many cases share these checks.
    SCOPED_TRACE(label);
    double sum = 0.0;
    for (const auto& piece : pieces) {
        // Stops here for this outline, because the corner walk below means nothing with fewer than
        // three corners.
        ASSERT_GE(piece.size(), 3u);
        EXPECT_LE(static_cast<int32_t>(piece.size()), maxVertices);
        for (std::size_t k = 0; k < piece.size(); ++k) {
            // The indices wrap round, so the corners at the end are tested too: in a piece of
            // four, k = 3 looks at corners 3, 0 and 1.
            Vector2 a = piece[k], b = piece[(k + 1) % piece.size()], c = piece[(k + 2) % piece.size()];
            EXPECT_GT(EarClipping::Cross(a, b, c), 0.0) << "corner not strictly convex";
            EXPECT_TRUE(IsInputPoint(ring, a)) << "a corner that is not in the outline";
        }
        // The area is signed, so a clockwise piece would lower the sum instead of hiding in it.
        sum += EarClipping::SignedArea(piece);
    }
    // The outline may be given clockwise, where its signed area is negative, while the pieces are
    // always expected counter-clockwise.
    double area = std::fabs(EarClipping::SignedArea(ring));
    // The tolerance grows with the area, but does not shrink below 1e-6 for outlines smaller than
    // 1.
    EXPECT_NEAR(sum, area, 1e-6 * std::max(1.0, area));
}

TEST(ConvexDecompositionTest, ConvexOutlinesWithinTheLimitStayWhole) {
    std::vector<Vector2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    auto pieces = ConvexDecomposition::Decompose(square);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 4u);
    ExpectCover(square, pieces, 8, "square");

    std::vector<Vector2> octagon = Circle(8, 10.0f);
    // The clockwise ring is decomposed, but the result is checked against the original: both have
    // the same corners and the same area.
    pieces = ConvexDecomposition::Decompose(Reversed(octagon));
    ASSERT_EQ(pieces.size(), 1u);
    ExpectCover(octagon, pieces, 8, "octagon given clockwise");
}

TEST(ConvexDecompositionTest, OutlinesAreSplitNeverHulledOrTruncated) {
    struct Case {
        std::string name;
        std::vector<Vector2> ring;
        int32_t maxVertices;
        std::size_t minPieces;  // the fewest convex pieces possible
    };
    // For the circles the minimum follows from triangles. A ring of 60 corners holds 58, and a
    // piece of 8 corners holds at most 6, so 58 / 6 rounds up to 10 pieces; with 3 corners to a
    // piece it takes all 58. The 9-gon holds 7 triangles and so needs 2 pieces.
    std::vector<Case> cases{
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 8, 2},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 8, 3},
        {"9-gon", Circle(9, 5.0f), 8, 2},
        {"60-point circle", Circle(60, 100.0f), 8, 10},
        {"60-point circle in triangles", Circle(60, 100.0f), 3, 58},
        {"star", Star(7, 30.0f, 12.0f), 8, 7},
        {"square with collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, 8, 1},
    };
    for (const Case& c : cases) {
        for (bool clockwise : {false, true}) {
            std::vector<Vector2> ring = clockwise ? Reversed(c.ring) : c.ring;
            ConvexDecomposition::Options options;
            options.maxVertices = c.maxVertices;
            auto pieces = ConvexDecomposition::Decompose(ring, options);
            // Only a lower bound: fewer pieces would mean that a notch was filled or corners were
            // lost, while a few more than the minimum are allowed.
            EXPECT_GE(pieces.size(), c.minPieces) << c.name;
            ExpectCover(ring, pieces, c.maxVertices, c.name + (clockwise ? " (clockwise)" : ""));
        }
    }
}

TEST(ConvexDecompositionTest, StraightCornersAreMergedAway) {
    // The collinear midpoints lie on the square's sides: one piece, the four real corners.
    std::vector<Vector2> ring{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    auto pieces = ConvexDecomposition::Decompose(ring);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 4u);
}

TEST(ConvexDecompositionTest, SliversAreDroppedAndTheRestKept) {
    // A 10 x 10 square with a needle 1e-4 wide and 5 long on its right side:
    // the needle's triangles are slivers under a minimum area of 1e-3.
    std::vector<Vector2> ring{{0, 0}, {10, 0}, {10, 5}, {15, 5.00005f}, {10, 5.0001f}, {10, 10}, {0, 10}};
    ConvexDecomposition::Options options;
    // The needle's area is half of 1e-4 times 5, or 0.00025, which is below this limit.
    options.minArea = 1e-3f;
    options.weldDistance = 0.005f;
    auto pieces = ConvexDecomposition::Decompose(ring, options);
    double sum = 0.0;
    for (const auto& piece : pieces) sum += EarClipping::SignedArea(piece);
    EXPECT_NEAR(sum, 100.0, 1e-3);
    for (const auto& piece : pieces) {
        // The area sum cannot show whether the needle is gone, because 0.00025 is within its
        // tolerance. The tip at x = 15 can.
        for (const Vector2& p : piece) EXPECT_LE(p.x, 10.0f) << "the needle's tip survived";
    }
}

TEST(ConvexDecompositionTest, CleanPieceWeldsStraightensAndRefusesWhatIsNotConvex) {
    ConvexDecomposition::Options options;
    options.weldDistance = 0.01f;
    // Two corners 0.001 apart weld; a corner 0.001 off the chord is straight.
    std::vector<Vector2> piece{{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {0.5f, 1.001f}, {0, 1}};
    // The piece is cleaned in place. Of the two welded corners the first stays, and the corner at
    // (0.5, 1.001) goes, which leaves four of the six.
    ASSERT_TRUE(ConvexDecomposition::CleanPiece(piece, options));
    EXPECT_EQ(piece, (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

    // The corner at (1, 0.5) turns clockwise and lies far off the chord, so it can be neither
    // straightened nor accepted.
    std::vector<Vector2> reflex{{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}};
    EXPECT_FALSE(ConvexDecomposition::CleanPiece(reflex, options));
    // All three corners lie within 0.006 of each other, less than the weld distance, so no
    // triangle is left.
    std::vector<Vector2> tiny{{0, 0}, {0.004f, 0}, {0, 0.004f}};
    EXPECT_FALSE(ConvexDecomposition::CleanPiece(tiny, options));
    // The middle corner is about 0.0005 off the line between the other two. It counts as straight,
    // and two corners make no piece.
    std::vector<Vector2> flat{{0, 0}, {1, 0}, {2, 0.001f}};
    EXPECT_FALSE(ConvexDecomposition::CleanPiece(flat, options));
    std::vector<Vector2> nan{{0, 0}, {1, 0}, {0, std::nanf("")}};
    EXPECT_FALSE(ConvexDecomposition::CleanPiece(nan, options));
}

TEST(ConvexDecompositionTest, ALimitBelowThreeIsRefused) {
    ConvexDecomposition::Options options;
    // A piece needs three corners, so no outline could be split under this limit. The square
    // itself is valid, which leaves the limit as the only cause of the exception.
    options.maxVertices = 2;
    std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_THROW(ConvexDecomposition::Decompose(square, options), ArgumentException);
}

} // namespace
