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

// A tiling turned by half a degree has every direction on a rounding edge: a
// line along a pending line, off by float noise, is still along it.
TEST(PenroseCornerTest, IsValidNewAngleHoldsForHalfDegreeTurns) {
    const Vector2 at(300.0f, -200.0f);
    P3::Corner corner{at};
    P3::Corner ahead{at + Kelmo::ZeRere2D::GetVector(90.5f, 100.0f)};
    P3::Corner behind{at + Kelmo::ZeRere2D::GetVector(-179.5f, 100.0f)};
    P3::Line toAhead{SideId::A1, &corner, &ahead, nullptr};
    P3::Line fromBehind{SideId::A1, &behind, &corner, nullptr};
    corner.pendingLine1 = &toAhead;
    corner.pendingLine2 = &fromBehind;
    // The covered part runs from about -179.5 round to about 90.5.
    const float lo = fromBehind.GetRelativeAngle(&corner);
    const float hi = toAhead.GetRelativeAngle(&corner);
    for (float noise : {-0.001f, 0.0f, 0.001f}) {
        EXPECT_TRUE(corner.IsValidNewAngle(lo + noise)) << noise;
        EXPECT_TRUE(corner.IsValidNewAngle(hi + noise)) << noise;
    }
    EXPECT_TRUE(corner.IsValidNewAngle(135.5f));
    EXPECT_FALSE(corner.IsValidNewAngle(0.5f));
    EXPECT_FALSE(corner.IsValidNewAngle(-90.0f));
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

// Checks a successful tiling: rhombs of the scaled side with only the P3
// angles, walked counter-clockwise; no two corners at one place; no overlaps;
// only matching kinds against each other; every inside corner closed.
void ExpectValidTiling(const P3& pattern, const Engine::List<Path>& outlines, float side) {
    ASSERT_GT(outlines.Count(), 1);
    ASSERT_EQ(static_cast<std::size_t>(outlines.Count()), pattern.shapes.size());
    for (const auto& rhomb : outlines) {
        ASSERT_EQ(rhomb.Count(), 4);
        std::multiset<int> angles;
        for (int32_t k = 0; k < 4; ++k) {
            const Vector2 prev = rhomb[(k + 3) % 4], here = rhomb[k], next = rhomb[(k + 1) % 4];
            EXPECT_NEAR((next - here).magnitude(), side, side * 1e-4f);
            angles.insert(static_cast<int>(std::lround(Vector2::Angle(prev - here, next - here))));
        }
        const bool thick = angles == std::multiset<int>{72, 72, 108, 108};
        const bool thin = angles == std::multiset<int>{36, 36, 144, 144};
        EXPECT_TRUE(thick || thin);
        EXPECT_GT(Kelmo::ZeRere2D::GetTriangleArea(rhomb[0], rhomb[1], rhomb[2]), 0.0f);
    }
    // Distinct corners of a rhomb tiling lie at least a thin rhomb's short
    // diagonal apart; two closer ones are one corner found twice.
    std::vector<Vector2> places;
    for (const auto& entry : pattern.corners) places.push_back(entry.second->position);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            EXPECT_GT((places[i] - places[j]).magnitude(), 1.0f) << "one corner made twice near " << places[i].x
                                                                 << ", " << places[i].y;
        }
    }
    const float minOverlap = side * side * 1e-3f;
    for (int32_t i = 0; i < outlines.Count(); ++i) {
        const Vector2 a = Kelmo::ZeRere2D::GetCenter(outlines[i]);
        for (int32_t j = i + 1; j < outlines.Count(); ++j) {
            if ((Kelmo::ZeRere2D::GetCenter(outlines[j]) - a).magnitude() > 2.0f * side) continue;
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
    for (const auto& [key, corner] : pattern.corners) {
        if (corner->hasLines() && pattern.IsContained(corner->position)) {
            EXPECT_TRUE(corner->isSolved);
        }
    }
}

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
            ExpectValidTiling(pattern, outlines, c.side);
        }
    }
}

// Larger, long, concave and turned outlines. Corners far from the seed are
// reached along many paths; each must still be found as the one corner it is,
// or the tiling gets stuck on a corner made twice.
TEST_F(PenroseTest, TilesOutlinesOfEverySizeAndShape) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        float side;
        float angle;
        Vector2 origin;
    };
    const std::vector<Vector2> lShape{Vector2(-200, -200), Vector2(200, -200), Vector2(200, -50),
                                      Vector2(-50, -50),   Vector2(-50, 200),  Vector2(-200, 200)};
    const std::vector<Vector2> uShape{Vector2(-300, -300), Vector2(300, -300), Vector2(300, 300),
                                      Vector2(150, 300),   Vector2(150, -150), Vector2(-150, -150),
                                      Vector2(-150, 300),  Vector2(-300, 300)};
    const std::vector<Vector2> neck{Vector2(-400, -200), Vector2(-50, -200), Vector2(-50, -20), Vector2(50, -20),
                                    Vector2(50, -200),   Vector2(400, -200), Vector2(400, 200), Vector2(50, 200),
                                    Vector2(50, 20),     Vector2(-50, 20),   Vector2(-50, 200), Vector2(-400, 200)};
    const std::vector<Vector2> triangle{Vector2(-400, -300), Vector2(400, -300), Vector2(0, 300)};
    const Case cases[] = {
        {"square 300, side 50", Rect(-150, -150, 150, 150), 50.0f, 0.0f, Vector2(-120, -120)},
        {"square 600, side 50", Rect(-300, -300, 300, 300), 50.0f, 0.0f, Vector2(-250, -250)},
        {"square 900, side 50", Rect(-450, -450, 450, 450), 50.0f, 0.0f, Vector2(0, 0)},
        {"wide 600 x 150", Rect(-300, -75, 300, 75), 50.0f, 0.0f, Vector2(-250, -60)},
        {"tall 150 x 600", Rect(-75, -300, 75, 300), 50.0f, 0.0f, Vector2(-60, -250)},
        {"strip 1000 x 60", Rect(-500, -30, 500, 30), 50.0f, 0.0f, Vector2(0, 0)},
        {"offset, turned", Rect(-200, -90, 160, 150), 60.0f, -45.0f, Vector2(-20, 30)},
        {"L", lShape, 50.0f, 0.0f, Vector2(-150, -150)},
        {"U", uShape, 50.0f, 10.0f, Vector2(-250, 200)},
        {"two rooms and a neck", neck, 50.0f, 0.0f, Vector2(-300, 0)},
        {"triangle", triangle, 60.0f, 33.0f, Vector2(0, -200)},
        // Turned by half a degree, every direction sits on a rounding edge.
        {"turned 0.5", Rect(-300, -200, 300, 200), 50.0f, 0.5f, Vector2(0, 0)},
        {"turned 17.5", Rect(-300, -200, 300, 200), 50.0f, 17.5f, Vector2(0, 0)},
    };
    for (const Case& c : cases) {
        for (int32_t seed : {1, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            SetOutline(c.outline);
            generator->p3SideScale = c.side;
            generator->angle = c.angle;
            generator->origin = c.origin;
            Testing::LogCapture log;
            P3 pattern;
            const auto outlines = Tile(pattern, seed);
            ASSERT_EQ(log.ErrorCount(), 0) << (log.empty() ? "" : log.Conditions().front());
            ExpectValidTiling(pattern, outlines, c.side);
        }
    }
}

// A shape must start on the tiling: at one of its corners, along one of its
// ten directions.
TEST_F(PenroseTest, ShapesStartOnlyOnTheTiling) {
    SetOutline(Rect(-500, -500, 500, 500));
    P3 pattern;
    const std::vector<Vector2> points = soft->points();
    pattern.boundary = Path(points.begin(), points.end());
    // Placed shapes are kept: their corners refer to their sides.
    pattern.shapes.push_back(pattern.AddShape(P3::ThickRhomb(), 0, Vector2(0, 0), 0.0f));
    ASSERT_NE(pattern.shapes.back(), nullptr);
    struct Case {
        const char* name;
        Vector2 position;
        float heading;
        bool fits;
    };
    for (const Case c : {Case{"off the corners", Vector2(3, 4), 0.0f, false},
                         Case{"off the directions", Vector2(0, 0), 10.0f, false},
                         Case{"a corner, a direction", Vector2(0, 0), -72.0f, true}}) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        auto shape = pattern.AddShape(P3::ThickRhomb(), 0, c.position, c.heading);
        EXPECT_EQ(shape != nullptr, c.fits);
        if (shape != nullptr) pattern.shapes.push_back(shape);
        EXPECT_EQ(log.ErrorCount(), c.fits ? 0 : 1);
    }
}

// When no attempt closes every inside corner the result is empty, with one
// error. Growing corner by corner can paint itself into a gap no rhomb fits;
// over an outline of some 850 rhombs this seed meets such a gap in every attempt.
TEST_F(PenroseTest, FailedAttemptsYieldNothing) {
    SetOutline(Rect(-600, -600, 600, 600));
    generator->p3SideScale = 50.0f;
    generator->origin = Vector2(-475, -475);
    Testing::LogCapture log;
    P3 pattern;
    EXPECT_EQ(Tile(pattern, 3).Count(), 0);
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
