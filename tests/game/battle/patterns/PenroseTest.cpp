// Penrose rhomb tiling: the two rhombs, the corner bookkeeping that decides
// where a new rhomb may go, and whole seeded tilings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/battle/beast/ScalePattern_PenroseP3.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRere2DClipping.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"
#include "support/LogCapture.h"
#include "PatternsFixture.h"

namespace PatternTests {
namespace {

using P3 = DM::ScalePattern_PenroseP3;
using SideId = P3::SideId;

// None answers None, which no rhomb side carries.
TEST(PenroseSidesTest, KindsMatchOnlyInTheirPairs) {
    const SideId all[] = {SideId::None, SideId::A1, SideId::A2, SideId::B1, SideId::B2};
    for (SideId a : all) {
        for (SideId b : all) {
            const bool expected = (a == SideId::None && b == SideId::None) || (a == SideId::A1 && b == SideId::A2) || (a == SideId::A2 && b == SideId::A1) ||
                                  (a == SideId::B1 && b == SideId::B2) || (a == SideId::B2 && b == SideId::B1);
            EXPECT_EQ(P3::IsMatch(a, b), expected) << static_cast<int>(a) << " " << static_cast<int>(b);
        }
    }
}

// Walking either definition counter-clockwise closes the rhomb with the right angles.
TEST(PenroseSidesTest, DefinitionsWalkClosedRhombs) {
    struct Case {
        const P3::ShapeDef* def;
        float acute;
    };
    for (const Case c : {Case{&P3::ThickRhomb(), 72.0f}, Case{&P3::ThinRhomb(), 36.0f}}) {
        float turns = 0.0f;
        std::multiset<int> interior;
        for (float t : c.def->angles) {
            turns += t;
            interior.insert(static_cast<int>(std::lround(180.0f - t)));
        }
        EXPECT_FLOAT_EQ(turns, 360.0f);
        const int acute = static_cast<int>(c.acute);
        EXPECT_EQ(interior, (std::multiset<int>{acute, acute, 180 - acute, 180 - acute}));
        // Two single-arrow sides and two double-arrow sides, one of each direction.
        std::multiset<SideId> kinds(c.def->ids.begin(), c.def->ids.end());
        EXPECT_EQ(kinds, (std::multiset<SideId>{SideId::A1, SideId::A2, SideId::B1, SideId::B2}));
    }
}

// A corner at the origin with lines towards (0, 100) and (-100, 0).
struct CornerFixture {
    P3::Corner corner{Engine::Vector2(0, 0)};
    P3::Corner up{Engine::Vector2(0, 100)};
    P3::Corner left{Engine::Vector2(-100, 0)};
    P3::Corner down{Engine::Vector2(0, -100)};
    P3::Line toUp{SideId::A1, &corner, &up, nullptr};
    P3::Line fromLeft{SideId::A1, &left, &corner, nullptr};
    P3::Line toDown{SideId::B1, &corner, &down, nullptr};
    P3::Line fromDown{SideId::B2, &down, &corner, nullptr};
};

TEST(PenroseCornerTest, RelativeAnglesAndMatching) {
    CornerFixture f;
    EXPECT_FLOAT_EQ(f.toUp.GetRelativeAngle(&f.corner), 90.0f);
    EXPECT_FLOAT_EQ(f.toUp.GetRelativeAngle(&f.up), -90.0f);
    EXPECT_FLOAT_EQ(std::fabs(f.fromLeft.GetRelativeAngle(&f.corner)), 180.0f);
    EXPECT_TRUE(f.toDown.DoesMatch(&f.fromDown));
    EXPECT_FALSE(f.toDown.DoesMatch(&f.toUp));
    Testing::LogCapture log;
    EXPECT_EQ(f.toUp.GetRelativeAngle(&f.left), 0.0f);
    EXPECT_EQ(log.ErrorCount(), 1);
}

// Pending lines at 90 (line 2) and 180 (line 1): the covered part is 90..180.
TEST(PenroseCornerTest, IsValidNewAngleRefusesOnlyTheCoveredSweep) {
    CornerFixture f;
    f.corner.pendingLine1 = &f.fromLeft;
    f.corner.pendingLine2 = &f.toUp;
    struct Case {
        float angle;
        bool valid;
    };
    for (const Case c : {Case{135.0f, false}, Case{90.0f, true}, Case{180.0f, true}, Case{-180.0f, true},
                         Case{-90.0f, true}, Case{90.4f, true}, Case{90.6f, false}, Case{179.4f, false},
                         Case{0.0f, true}}) {
        EXPECT_EQ(f.corner.IsValidNewAngle(c.angle), c.valid) << c.angle;
    }
    f.corner.pendingLine2 = nullptr;
    EXPECT_TRUE(f.corner.IsValidNewAngle(135.0f)) << "an unbounded corner takes any line";
    f.corner.isSolved = true;
    EXPECT_FALSE(f.corner.IsValidNewAngle(0.0f));
}

TEST(PenroseCornerTest, AGapOfExactlyNinetyIsNotAcute) {
    CornerFixture f;
    P3::Corner diagonal{Engine::Vector2(100, -99)};
    P3::Line toDiagonal{SideId::A1, &f.corner, &diagonal, nullptr};
    // Gap from line 1 at -90 counter-clockwise to line 2 at 90: 180 degrees.
    f.corner.pendingLine1 = &f.toDown;
    f.corner.pendingLine2 = &f.toUp;
    EXPECT_FALSE(f.corner.IsAcute());
    // From 90 to 180: exactly 90 degrees.
    f.corner.pendingLine1 = &f.toUp;
    f.corner.pendingLine2 = &f.fromLeft;
    EXPECT_FALSE(f.corner.IsAcute());
    // From -90 to about -45: acute.
    f.corner.pendingLine1 = &f.toDown;
    f.corner.pendingLine2 = &toDiagonal;
    EXPECT_TRUE(f.corner.IsAcute());
}

// The first shape sets the gap from its incoming to its outgoing side; a shape
// against a boundary moves it; a shape against both closes the corner.
TEST(PenroseCornerTest, AddLineTracksTheGapBoundaries) {
    CornerFixture f;
    P3::Corner right{Engine::Vector2(100, 0)};
    P3::Line inFromLeft{SideId::A1, &f.left, &f.corner, nullptr};
    P3::Line outToUp{SideId::A1, &f.corner, &f.up, nullptr};
    f.corner.AddLine(&inFromLeft);
    EXPECT_TRUE(f.corner.pairStarted);
    EXPECT_EQ(f.corner.pendingLine1, nullptr);
    f.corner.AddLine(&outToUp);
    EXPECT_EQ(f.corner.pendingLine1, &inFromLeft);
    EXPECT_EQ(f.corner.pendingLine2, &outToUp);
    EXPECT_FALSE(f.corner.isSolved);
    // A second shape against the up side, reaching to the right.
    P3::Line inFromUp{SideId::A2, &f.up, &f.corner, nullptr};
    P3::Line outToRight{SideId::A1, &f.corner, &right, nullptr};
    f.corner.AddLine(&inFromUp);
    f.corner.AddLine(&outToRight);
    EXPECT_EQ(f.corner.pendingLine1, &inFromLeft);
    EXPECT_EQ(f.corner.pendingLine2, &outToRight);
    EXPECT_FALSE(f.corner.isSolved);
    // A shape spanning from the right side round to the left side closes it.
    P3::Line inFromRight{SideId::A2, &right, &f.corner, nullptr};
    P3::Line outToLeft{SideId::A2, &f.corner, &f.left, nullptr};
    f.corner.AddLine(&inFromRight);
    f.corner.AddLine(&outToLeft);
    EXPECT_TRUE(f.corner.isSolved);
    EXPECT_EQ(f.corner.lines.size(), 6u);
    // A line reaching a closed corner is an error but is still recorded.
    Testing::LogCapture log;
    f.corner.AddLine(&f.toDown);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(f.corner.lines.size(), 7u);
}

class PenroseTest : public PatternsTest {
protected:
    // Runs a seeded tiling and returns its outlines.
    Engine::List<Path> Tile(P3& pattern, int32_t seed) {
        Engine::Random::InitState(seed);
        return pattern.GenerateOutlines(*generator);
    }
};

TEST_F(PenroseTest, OriginOutsideYieldsNothingAtOnce) {
    SetOutline(Rect(100, 100, 300, 300));
    generator->p3SideScale = 50.0f;
    generator->origin = Vector2(90, 150);
    Testing::LogCapture log;
    P3 pattern;
    EXPECT_EQ(Tile(pattern, 3).Count(), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(pattern.shapes.empty());
}

// Successful tilings have rhombs of the scaled side with only the P3 angles,
// never overlap, and put only matching kinds against each other.
TEST_F(PenroseTest, SeededTilingsAreValidRhombTilings) {
    struct Case {
        float side;
        float angle;
        std::vector<Vector2> outline;
    };
    const Case cases[] = {
        {100.0f, 0.0f, Rect(-150, -150, 150, 150)},
        {50.0f, 20.0f, Rect(-80, -40, 120, 110)},
    };
    for (const Case& c : cases) {
        for (int32_t seed : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "side " << c.side << " seed " << seed);
            SetOutline(c.outline);
            generator->p3SideScale = c.side;
            generator->angle = c.angle;
            generator->origin = Kelmo::ZeRere2D::GetCenter(Path(c.outline.begin(), c.outline.end()));
            Testing::LogCapture log;
            P3 pattern;
            const auto outlines = Tile(pattern, seed);
            ASSERT_EQ(log.ErrorCount(), 0) << (log.empty() ? "" : log.Conditions().front());
            ASSERT_GT(outlines.Count(), 1);
            ASSERT_EQ(static_cast<std::size_t>(outlines.Count()), pattern.shapes.size());
            for (const auto& rhomb : outlines) {
                ASSERT_EQ(rhomb.Count(), 4);
                std::multiset<int> angles;
                for (int32_t k = 0; k < 4; ++k) {
                    const Vector2 prev = rhomb[(k + 3) % 4], here = rhomb[k], next = rhomb[(k + 1) % 4];
                    EXPECT_NEAR((next - here).magnitude(), c.side, c.side * 1e-4f);
                    angles.insert(static_cast<int>(std::lround(Vector2::Angle(prev - here, next - here))));
                }
                const bool thick = angles == std::multiset<int>{72, 72, 108, 108};
                const bool thin = angles == std::multiset<int>{36, 36, 144, 144};
                EXPECT_TRUE(thick || thin);
                // Walked counter-clockwise.
                EXPECT_GT(Kelmo::ZeRere2D::GetTriangleArea(rhomb[0], rhomb[1], rhomb[2]), 0.0f);
            }
            const float minOverlap = c.side * c.side * 1e-3f;
            for (int32_t i = 0; i < outlines.Count(); ++i) {
                for (int32_t j = i + 1; j < outlines.Count(); ++j) {
                    auto overlap = Kelmo::ZeRere2D::ClipShapeIntersect(outlines[i], outlines[j]);
                    if (overlap != nullptr) {
                        EXPECT_LT(Kelmo::ZeRere2D::GetArea(*overlap), minOverlap) << i << " " << j;
                    }
                }
            }
            for (const auto& shape : pattern.shapes) {
                for (const auto& line : shape->lines) {
                    for (const P3::Line* other : line->end->lines) {
                        if (other->shape != shape.get() && other->start == line->end && other->end == line->start) {
                            EXPECT_TRUE(P3::IsMatch(line->id, other->id));
                        }
                    }
                }
            }
            // Every corner inside the outline is closed.
            for (const auto& [key, corner] : pattern.corners) {
                if (corner->hasLines() && pattern.IsContained(corner->position)) {
                    EXPECT_TRUE(corner->isSolved);
                }
            }
        }
    }
}

// When no attempt closes every inside corner the result is empty, with one error.
TEST_F(PenroseTest, FailedAttemptsYieldNothing) {
    SetOutline(Rect(-200, -90, 160, 150));
    generator->p3SideScale = 60.0f;
    generator->angle = -45.0f;
    Testing::LogCapture log;
    P3 pattern;
    EXPECT_EQ(Tile(pattern, 1).Count(), 0);
    EXPECT_TRUE(pattern.shapes.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(PenroseTest, ASeedGivesOneTiling) {
    SetOutline(Rect(-150, -150, 150, 150));
    generator->p3SideScale = 60.0f;
    P3 first, second, third;
    const auto a = Tile(first, 11);
    const auto b = Tile(second, 11);
    ASSERT_EQ(a.Count(), b.Count());
    for (int32_t i = 0; i < a.Count(); ++i) {
        for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(a[i][k], b[i][k]);
    }
    std::set<int32_t> counts;
    for (int32_t seed = 20; seed < 26; ++seed) counts.insert(Tile(third, seed).Count());
    EXPECT_GT(counts.size(), 1u) << "different seeds give different tilings";
}

} // namespace
} // namespace PatternTests
