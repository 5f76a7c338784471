/*
 * Checks the numeric helpers of ZeRere: grid indices, wrapping, interpolation, easing curves,
 * rounding, spacing and random ranges. Inputs and expected results mostly stand in tables, with
 * exact comparison where the float result is exact and a tolerance where it is not. The fixture
 * sets the shared random generator and the engine clock to a known state, because some helpers
 * read them without taking them as arguments. Edge cases such as NaN, infinity, empty lists,
 * reversed bounds and zero spans are part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kelmo/helpers/ZeRere.h"

using Engine::Quaternion;
using Engine::Random;
using Engine::Vector2;
using Engine::Vector3;
namespace ZeRere = Kelmo::ZeRere;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Generator states whose next Random::value is exactly 0 or exactly 1.
void NextValueIsZero() { Random::state({0u, 1u, 1u, 0u}); }
void NextValueIsOne() { Random::state({0u, 1u, 1u, 0x7FFFF0u}); }

class ZeRereMathTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(11);
        Engine::Time::Reset();
    }
    // The clock is shared by the whole process, so a frame time set here would otherwise reach
    // tests outside this fixture.
    void TearDown() override { Engine::Time::Reset(); }
};

TEST_F(ZeRereMathTest, GridIndicesTruncateTowardZero) {
    EXPECT_EQ(ZeRere::OneDee(Vector2(2.7f, 3.9f), 10, 0), 32);
    // The parts are truncated before they are combined: -1.9 becomes -1, and -1 * 10 + 2 = -8.
    // Rounding down would use -2 and give -18.
    EXPECT_EQ(ZeRere::OneDee(Vector2(2.7f, -1.9f), 10, 0), -8);
    EXPECT_EQ(ZeRere::OneDee(3, 2, 10, 99), 23);
    EXPECT_EQ(ZeRere::TwoDee(23, 10, 0), Vector2(3.0f, 2.0f));
    // Quotient and remainder follow C++ integer division: -7 / 5 is -1 with -2 left over, so the
    // column can be negative.
    EXPECT_EQ(ZeRere::TwoDee(-7, 5, 0), Vector2(-2.0f, -1.0f));
    EXPECT_THROW(ZeRere::TwoDee(1, 0, 0), Engine::DivideByZeroException);
}

TEST_F(ZeRereMathTest, SignIsZeroForZeroAndCoinFlipDrawsOnce) {
    EXPECT_EQ(ZeRere::Sign(0.0f), 0.0f);
    // EXPECT_EQ treats 0 and -0 as equal, so the sign of the zero is not checked here.
    EXPECT_EQ(ZeRere::Sign(-0.0f), 0.0f);
    EXPECT_EQ(ZeRere::Sign(3.0f), 1.0f);
    EXPECT_EQ(ZeRere::Sign(-0.001f), -1.0f);

    NextValueIsZero();
    Random::ResetDrawCount();
    EXPECT_TRUE(ZeRere::CoinFlip());
    EXPECT_EQ(Random::drawCount(), 1);
    NextValueIsOne();
    EXPECT_FALSE(ZeRere::CoinFlip());
}

TEST_F(ZeRereMathTest, DecayShrinksByTheFrameTimeAndNeverCrossesZero) {
    Engine::Time::frameTime(0.1);
    Engine::Time::Advance();
    // The second argument weakens the step: with 0.5 half of the 0.1 frame is taken off, giving
    // 0.95, and with 0 the whole frame time is. The step goes towards zero from either side.
    EXPECT_FLOAT_EQ(ZeRere::Decay(1.0f, 0.5f), 0.95f);
    EXPECT_FLOAT_EQ(ZeRere::Decay(-1.0f, 0.5f), -0.95f);
    EXPECT_EQ(ZeRere::Decay(0.0f, 0.3f), 0.0f);

    Engine::Time::Reset();
    Engine::Time::frameTime(2.0);
    Engine::Time::Advance();
    // A step larger than the value stops at zero and does not change its sign.
    EXPECT_EQ(ZeRere::Decay(1.0f, 0.0f), 0.0f);   // 1 - 2 would be -1
    EXPECT_EQ(ZeRere::Decay(-1.0f, 0.0f), 0.0f);  // -1 + 2 would be 1
}

TEST_F(ZeRereMathTest, AverageOfPoints) {
    Engine::List<Vector2> points{{0.0f, 0.0f}, {2.0f, 4.0f}, {4.0f, -1.0f}};
    EXPECT_EQ(ZeRere::GetAverage(points), Vector2(2.0f, 1.0f));
    Vector2 empty = ZeRere::GetAverage(Engine::List<Vector2>{});
    // Averaging no points divides zero by zero. NaN is unequal to itself, so it has to be tested
    // with isnan.
    EXPECT_TRUE(std::isnan(empty.x) && std::isnan(empty.y));
}

struct FloatWrapCase {
    float value, min, max, expected;
};

TEST_F(ZeRereMathTest, FloatWrapsKeepBothEnds) {
    // The bounds in these rows just fill the shared struct; Wrap01 takes the value alone. Whole
    // spans are added or taken off until the value is inside, so 2 comes down to 1 and stops,
    // while -1 comes up to 0.
    const FloatWrapCase wrap01[] = {
        {1.0f, 0, 1, 1.0f}, {2.0f, 0, 1, 1.0f}, {-1.0f, 0, 1, 0.0f}, {-0.25f, 0, 1, 0.75f},
        {0.5f, 0, 1, 0.5f}, {3.25f, 0, 1, 0.25f}, {0.0f, 0, 1, 0.0f},
    };
    for (const auto& c : wrap01) EXPECT_EQ(ZeRere::Wrap01(c.value), c.expected) << c.value;

    // With bounds -1 and 1 the span is 2, so -2.5 + 2 and 1.5 - 2 both give -0.5.
    const FloatWrapCase wrap[] = {
        {360.0f, 0, 360, 360.0f}, {-30.0f, 0, 360, 330.0f}, {725.0f, 0, 360, 5.0f},
        {0.0f, 0, 360, 0.0f},     {-2.5f, -1, 1, -0.5f},    {1.5f, -1, 1, -0.5f},
    };
    for (const auto& c : wrap) EXPECT_EQ(ZeRere::Wrap(c.value, c.min, c.max), c.expected) << c.value;
    // A float value with integer bounds takes the float form.
    EXPECT_EQ(ZeRere::Wrap(3.5f, 0, 10), 3.5f);
}

TEST_F(ZeRereMathTest, IntegerWrapsExcludeTheUpperEnd) {
    struct Case {
        int32_t value, min, max, expected;
    };
    // Here the upper bound maps to the lower one, unlike the float form. -21 with a span of 10
    // moves up by 20 to -1. The two int32 limits check that the arithmetic does not overflow:
    // -2147483648 leaves -8, and -8 + 10 = 2.
    const Case cases[] = {
        {10, 0, 10, 0}, {-1, 0, 10, 9}, {25, 0, 10, 5}, {-21, -5, 5, -1}, {4, 0, 10, 4},
        {2147483647, 0, 10, 7}, {-2147483647 - 1, 0, 10, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeRere::Wrap(c.value, c.min, c.max), c.expected) << c.value;

    // WrapCount takes only a count and starts from 0, so the min column is not passed on.
    const Case counts[] = {{-1, 0, 5, 4}, {5, 0, 5, 0}, {-6, 0, 5, 4}, {12, 0, 5, 2}, {0, 0, 5, 0}};
    for (const auto& c : counts) EXPECT_EQ(ZeRere::WrapCount(c.value, c.max), c.expected) << c.value;
}

TEST_F(ZeRereMathTest, WrapAngleKeepsBothEnds) {
    // 180 and -180 are both kept, and which one comes out depends on the side: 540 - 360 = 180,
    // but -540 + 360 = -180.
    const std::pair<float, float> cases[] = {
        {-180.0f, -180.0f}, {180.0f, 180.0f}, {540.0f, 180.0f}, {-190.0f, 170.0f},
        {190.0f, -170.0f},  {720.0f, 0.0f},   {-540.0f, -180.0f}, {45.0f, 45.0f},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ZeRere::WrapAngle(in), out) << in;
}

TEST_F(ZeRereMathTest, WrapsReturnForValuesTheyCannotReach) {
    // Spans of 0 or less, infinities and values beyond the span's precision come back unchanged.
    EXPECT_EQ(ZeRere::Wrap(5.0f, 1.0f, 1.0f), 5.0f);
    EXPECT_EQ(ZeRere::Wrap(-5.0f, 2.0f, 1.0f), -5.0f);
    EXPECT_EQ(ZeRere::Wrap(5, 3, 3), 5);
    EXPECT_EQ(ZeRere::Wrap(-5, 3, 1), -5);
    EXPECT_EQ(ZeRere::WrapCount(-3, 0), -3);
    EXPECT_EQ(ZeRere::WrapCount(3, -2), 3);
    EXPECT_EQ(ZeRere::WrapAngle(kInf), kInf);
    // Neighbouring floats at this size lie much further apart than 360, so adding a turn changes
    // nothing and a loop that steps by turns would never end.
    EXPECT_EQ(ZeRere::WrapAngle(-1e30f), -1e30f);
    EXPECT_EQ(ZeRere::Wrap01(1e30f), 1e30f);
    EXPECT_TRUE(std::isnan(ZeRere::WrapAngle(kNaN)));
}

TEST_F(ZeRereMathTest, WavesAndBezier) {
    // The sine's -1 to 1 is mapped to 0 to 1, so sin(0) = 0 becomes 0.5 and cos(0) = 1 stays 1.
    EXPECT_EQ(ZeRere::SinWave(0.0f), 0.5f);
    EXPECT_EQ(ZeRere::CosWave(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ZeRere::SinWave(Engine::Mathf::PI / 2.0f), 1.0f);
    EXPECT_EQ(ZeRere::ToOneAndBack(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ZeRere::ToOneAndBack(0.5f), 1.0f);
    EXPECT_NEAR(ZeRere::ToOneAndBack(1.0f), 0.0f, 1e-6f);
    // Pins the shape between the ends: half of a plain sine arch would be about 0.71 here, not
    // 0.5.
    EXPECT_NEAR(ZeRere::ToOneAndBack(0.25f), 0.5f, 1e-6f);

    EXPECT_EQ(ZeRere::EvalBezier(0.0f, 1.0f, 2.0f, 3.0f, 4.0f), 1.0f);
    EXPECT_EQ(ZeRere::EvalBezier(1.0f, 1.0f, 2.0f, 3.0f, 4.0f), 4.0f);
    // Symmetric control values must meet halfway: 3/8 * 1 + 1/8 * 1 = 0.5.
    EXPECT_FLOAT_EQ(ZeRere::EvalBezier(0.5f, 0.0f, 0.0f, 1.0f, 1.0f), 0.5f);
    // u^3 p0 + 3u^2 t p1 + 3u t^2 p2 + t^3 p3 at t = 0.25: 27/64 + 3*9/64*2 + 3*3/64*0 + 1/64*8.
    EXPECT_FLOAT_EQ(ZeRere::EvalBezier(0.25f, 1.0f, 2.0f, 0.0f, 8.0f), (27.0f + 54.0f + 8.0f) / 64.0f);
}

TEST_F(ZeRereMathTest, ClosestIndexTakesTheFirstOfEqualCandidates) {
    const std::vector<float> values{5.0f, 1.0f, 3.0f, 1.0f};
    EXPECT_EQ(ZeRere::ClosestIndex(0.0f, values), 1);
    EXPECT_EQ(ZeRere::ClosestIndex(2.0f, values), 1);  // 1 and 3 tie: the lower index
    EXPECT_EQ(ZeRere::ClosestIndex(2.9f, values), 2);
    // -1 stands for no candidates, so callers have to test the result before indexing with it.
    EXPECT_EQ(ZeRere::ClosestIndex(2.0f, std::vector<float>{}), -1);

    const std::vector<Vector2> points{{3, 0}, {0, 2}, {0, -2}};
    EXPECT_EQ(ZeRere::ClosestIndex(Vector2(0, 0), points), 1);
    EXPECT_EQ(ZeRere::ClosestIndex(Vector2(0, -1.5f), points), 2);
    EXPECT_EQ(ZeRere::ClosestIndex(Vector2(0, 0), std::vector<Vector2>{}), -1);

    const std::vector<Vector3> points3{{0, 0, 5}, {0, 0, -5}, {1, 1, 1}};
    // (1, 1, 1) is about 1.73 away and the other two are 5 away, although both of those have x and
    // y equal to the origin's.
    EXPECT_EQ(ZeRere::ClosestIndex(Vector3(0, 0, 0), points3), 2);
    EXPECT_EQ(ZeRere::ClosestIndex(Vector3(0, 0, 4), points3), 0);
}

TEST_F(ZeRereMathTest, AbsFloorTruncatesTowardZero) {
    // -2.7 gives -2, where a true floor gives -3. NaN has to be caught before the conversion,
    // since casting it to an integer is undefined in C++.
    const std::pair<float, int32_t> cases[] = {{2.7f, 2}, {-2.7f, -2}, {-0.5f, 0}, {0.0f, 0}, {kNaN, 0}, {5.0f, 5}};
    for (const auto& [in, out] : cases) EXPECT_EQ(ZeRere::AbsFloor(in), out) << in;
}

TEST_F(ZeRereMathTest, IsCloseIsInclusiveAndPerComponent) {
    EXPECT_TRUE(ZeRere::IsClose(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(ZeRere::IsClose(1.0f, 1.5001f, 0.5f));
    // A box test: (0.4, 0.4) is 0.57 away but within 0.5 on each axis.
    EXPECT_TRUE(ZeRere::IsClose(Vector2(0, 0), Vector2(0.4f, 0.4f), 0.5f));
    EXPECT_FALSE(ZeRere::IsClose(Vector2(0, 0), Vector2(0.4f, 0.6f), 0.5f));
    EXPECT_TRUE(ZeRere::IsClose(Vector3(0, 0, 0), Vector3(0.5f, -0.5f, 0.5f), 0.5f));
    EXPECT_FALSE(ZeRere::IsClose(Vector3(0, 0, 0), Vector3(0, 0, 0.6f), 0.5f));
    // Quaternions are compared by their four components and not by the rotation they stand for: w
    // differs by 0.6 here and by 0.4 in the next line.
    EXPECT_FALSE(ZeRere::IsClose(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, 0.4f), 0.5f));
    EXPECT_TRUE(ZeRere::IsClose(Quaternion(0, 0, 0, 1), Quaternion(0.1f, 0.1f, 0.1f, 0.6f), 0.5f));
}

TEST_F(ZeRereMathTest, FreeLerpAndDelerpAreUnclamped) {
    EXPECT_EQ(ZeRere::FreeLerp(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(ZeRere::FreeLerp(2.0f, 4.0f, -1.0f), 0.0f);
    EXPECT_EQ(ZeRere::FreeLerp(Vector2(0, 0), Vector2(2, 4), 2.0f), Vector2(4, 8));
    EXPECT_EQ(ZeRere::FreeLerp(Vector3(0, 0, 1), Vector3(2, 4, 2), 0.5f), Vector3(1, 2, 1.5f));

    EXPECT_EQ(ZeRere::Delerp(0.0f, 10.0f, 5.0f), 0.5f);
    EXPECT_EQ(ZeRere::Delerp(0.0f, 10.0f, 15.0f), 1.5f);
    // Equal ends divide 1 by 0 and give infinity; nothing throws, so callers have to expect it.
    EXPECT_EQ(ZeRere::Delerp(2.0f, 2.0f, 3.0f), kInf);
    EXPECT_EQ(ZeRere::Delerp(int64_t{0}, int64_t{10}, int64_t{5}), 0.5f);
    EXPECT_EQ(ZeRere::Delerp(0, 10, 5), 0.5f);  // ints take the 64-bit form
    // These values do not fit 32 bits, so this fails if the arguments are narrowed.
    EXPECT_EQ(ZeRere::Delerp(int64_t{0}, int64_t{1} << 40, int64_t{1} << 39), 0.5f);
    EXPECT_EQ(ZeRere::Delerp(Vector3(0, 0, 0), Vector3(10, 20, 40), Vector3(5, 5, 10)), Vector3(0.5f, 0.25f, 0.25f));
    // The 2D form ignores z (z of a and b equal would give NaN if it were used).
    EXPECT_EQ(ZeRere::Delerp(Vector3(0, 0, 1), Vector3(10, 20, 1), Vector2(5, 5)), Vector2(0.5f, 0.25f));
}

TEST_F(ZeRereMathTest, ReturnMidAndDeMidLerp) {
    EXPECT_EQ(ZeRere::ReturnLerp(0.0f, 10.0f, 0.0f), 0.0f);
    // The position follows sin(pi * t), so b is reached at t = 0.5 and the value is back at a when
    // t = 1.
    EXPECT_FLOAT_EQ(ZeRere::ReturnLerp(0.0f, 10.0f, 0.5f), 10.0f);
    EXPECT_EQ(ZeRere::ReturnLerp(0.0f, 10.0f, 1.5f), 0.0f);  // negative sine clamps to a

    // The last argument is the t at which mid is reached. t = 0.25 is halfway there, eased out to
    // 1 - 0.5 * 0.5 = 0.75, and 0.75 * 5 = 3.75.
    EXPECT_EQ(ZeRere::MidLerp(0.0f, 5.0f, 10.0f, 0.25f, 0.5f), 3.75f);  // eases out into mid
    EXPECT_EQ(ZeRere::MidLerp(0.0f, 5.0f, 10.0f, 0.75f, 0.5f), 6.25f);  // eases in from mid
    EXPECT_EQ(ZeRere::MidLerp(0.0f, 5.0f, 10.0f, 0.5f, 0.5f), 5.0f);
    // DeMidLerp is linear on each side of mid: 2.5 is half of the way to 5, and half of 0.5 is
    // 0.25. It does not undo the easing of MidLerp, which gives 3.75 at that t.
    EXPECT_EQ(ZeRere::DeMidLerp(0.0f, 5.0f, 10.0f, 2.5f, 0.5f), 0.25f);
    EXPECT_EQ(ZeRere::DeMidLerp(0.0f, 5.0f, 10.0f, 7.5f, 0.5f), 0.75f);
}

TEST_F(ZeRereMathTest, RoundGoesHalfToEven) {
    struct Case {
        float value;
        int32_t decimals;
        float expected;
    };
    // 2.5 and 1.25 are exact in binary and so are true ties that go to the even digit. Negative
    // decimals round left of the point: -2 rounds to hundreds.
    const Case cases[] = {
        {2.5f, 0, 2.0f}, {3.5f, 0, 4.0f}, {-2.5f, 0, -2.0f}, {1.25f, 1, 1.2f}, {1234.0f, -2, 1200.0f}, {0.126f, 2, 0.13f},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeRere::Round(c.value, c.decimals), c.expected) << c.value;
}

TEST_F(ZeRereMathTest, ShowDecimalsPadsToAFixedCount) {
    struct Case {
        float value;
        int32_t decimals;
        const char* text;
    };
    // The point is written even when no digits follow it, for 0 decimals and for negative ones.
    // Ties go to even, as in Round.
    const Case cases[] = {
        {1.5f, 3, "1.500"}, {2.0f, 2, "2.00"}, {2.0f, 0, "2."},      {1.25f, 1, "1.2"}, {3.14159f, 2, "3.14"},
        {-0.5f, 1, "-0.5"}, {100.0f, -1, "100."}, {0.1f, 1, "0.1"}, {12.0f, 1, "12.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZeRere::ShowDecimals(c.value, c.decimals), c.text) << c.value;
}

TEST_F(ZeRereMathTest, EasingCurves) {
    EXPECT_EQ(ZeRere::Smooth(0.5f, 0), 0.5f);
    EXPECT_EQ(ZeRere::Smooth(0.3f, -2), 0.3f);
    // The second argument is the number of passes of 3t^2 - 2t^3, and none or fewer leaves t as it
    // is. One pass gives 0.1875 - 0.03125 = 0.15625, and a second pass over that gives the value
    // in the next line.
    EXPECT_EQ(ZeRere::Smooth(0.25f, 1), 0.15625f);
    EXPECT_FLOAT_EQ(ZeRere::Smooth(0.25f, 2), 0.06561279f);
    EXPECT_EQ(ZeRere::SmoothIn(0.5f), 0.25f);
    EXPECT_EQ(ZeRere::SmoothOut(0.5f), 0.75f);
    EXPECT_EQ(ZeRere::SmoothInHard(0.0f), 0.0f);
    EXPECT_EQ(ZeRere::SmoothInHard(1.0f), 1.0f);
    EXPECT_EQ(ZeRere::SmoothOutHard(0.0f), 0.0f);
    // The curve ends at 1 - 2^-10, just short of 1, so code that needs to land on the target must
    // not rely on t = 1 for it.
    EXPECT_FLOAT_EQ(ZeRere::SmoothOutHard(1.0f), 0.9990234f);
    EXPECT_LT(ZeRere::SmoothOutHard(1.0f), 1.0f);
    EXPECT_EQ(ZeRere::SmoothOutElastic(0.0f), 0.0f);
    // Ends slightly above 1, by 2^-11.
    EXPECT_EQ(ZeRere::SmoothOutElastic(1.0f), 1.0004883f);
    EXPECT_FLOAT_EQ(ZeRere::SmoothInElastic(1.0f), 1.0f);
    EXPECT_NEAR(ZeRere::SmoothInElastic(0.0f), 0.0f, 1e-3f);
}

TEST_F(ZeRereMathTest, BackCurvesAndRestraint) {
    EXPECT_EQ(ZeRere::RestrainOvershoot(1.5f, 0.0f), 1.5f);
    EXPECT_EQ(ZeRere::RestrainOvershoot(1.5f, 1.0f), 1.0f);
    // Restraint is the share of the overshoot that is removed: half of the 0.5 above 1 stays,
    // giving 1.25. Below 0 it works the same way, and values from 0 to 1 are left alone.
    EXPECT_EQ(ZeRere::RestrainOvershoot(1.5f, 0.5f), 1.25f);
    EXPECT_EQ(ZeRere::RestrainOvershoot(-0.5f, 0.5f), -0.25f);
    EXPECT_EQ(ZeRere::RestrainOvershoot(0.5f, 1.0f), 0.5f);
    EXPECT_EQ(ZeRere::RestrainOvershoot(3.0f, 2.0f), 1.0f);  // restraint clamped to 1
    EXPECT_FLOAT_EQ(ZeRere::SmoothInBack(0.5f, 0.0f), -0.375f);
    EXPECT_EQ(ZeRere::SmoothInBack(0.5f, 1.0f), 0.0f);
    // The out curve mirrors the in curve: 1 - (-0.375) = 1.375. Full restraint cuts each to the
    // end it passed, 0 or 1.
    EXPECT_FLOAT_EQ(ZeRere::SmoothOutBack(0.5f, 0.0f), 1.375f);
    EXPECT_EQ(ZeRere::SmoothOutBack(0.5f, 1.0f), 1.0f);
}

TEST_F(ZeRereMathTest, OverLerpReachesEarlySwingsAndReturns) {
    // The last two arguments are the overshoot, 0.125, and the t at which the target is first
    // reached, 0.5. Halfway through the remaining time, at 0.75, the peak is 1 + 0.125; from t = 1
    // on, and for NaN, the result is the target.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 1.125f},
                                             {1.0f, 1.0f}, {1.5f, 1.0f},  {kNaN, 1.0f}};
    for (const auto& [t, expected] : cases) EXPECT_FLOAT_EQ(ZeRere::OverLerp(0.0f, 1.0f, t, 0.125f, 0.5f), expected) << t;
}

TEST_F(ZeRereMathTest, SmoothTypeSelectsTheCurve) {
    using Kelmo::KeSmooth;
    // At 0.75 the five curves give five different values, so a mixed-up case shows. At 0.5 Linear
    // and Smooth would both give 0.5.
    const float t = 0.75f;
    EXPECT_EQ(ZeRere::SmoothType(t, KeSmooth::Linear), t);
    EXPECT_EQ(ZeRere::SmoothType(t, KeSmooth::Smooth), Engine::Mathf::SmoothStep(0.0f, 1.0f, t));
    EXPECT_EQ(ZeRere::SmoothType(t, KeSmooth::In), 0.5625f);
    EXPECT_EQ(ZeRere::SmoothType(t, KeSmooth::Out), 0.9375f);
    EXPECT_FLOAT_EQ(ZeRere::SmoothType(t, KeSmooth::Overshoot), 1.125f);
    // A value outside the enum falls back to linear.
    EXPECT_EQ(ZeRere::SmoothType(t, static_cast<KeSmooth>(7)), t);
}

TEST_F(ZeRereMathTest, EvenSpacing) {
    // A single item has no gaps, so the division by count - 1 must be avoided. Three items over a
    // width of 10 have two gaps of 5.
    EXPECT_EQ(ZeRere::GetSpacingFromWidth(10.0f, 1), 0.0f);
    EXPECT_EQ(ZeRere::GetSpacingFromWidth(10.0f, 3), 5.0f);
    EXPECT_EQ(ZeRere::GetStartFromSpacing(5.0f, 3), -5.0f);
    // The row is centred on zero: four items have three gaps of 2, a width of 6, and start at -3.
    EXPECT_EQ(ZeRere::GetStartFromSpacing(2.0f, 4), -3.0f);
}

TEST_F(ZeRereMathTest, RangesDrawFromTheEngineGenerator) {
    Random::ResetDrawCount();
    for (int i = 0; i < 200; ++i) {
        // The bounds are given in reverse and have to be put in order first. The results are then
        // 2, 3 or 4, as the upper bound is excluded for integers.
        int32_t v = ZeRere::Range(Kelmo::IntRange(5, 2));
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
    }
    EXPECT_EQ(Random::drawCount(), 200);
    NextValueIsOne();
    EXPECT_EQ(ZeRere::Range(Kelmo::FloatRange(0.3f, 1.0f)), 1.0f);  // both ends included
    NextValueIsZero();
    // The shared pointer form draws from the range it points to, so a null pointer throws.
    EXPECT_EQ(ZeRere::Range(std::make_shared<Kelmo::FloatRange>(0.3f, 1.0f)), 0.3f);
    EXPECT_THROW(ZeRere::Range(std::shared_ptr<Kelmo::IntRange>()), Engine::NullReferenceException);
}

} // namespace
