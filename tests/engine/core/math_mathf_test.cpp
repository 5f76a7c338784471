/*
 * Pins down the numeric behaviour of Mathf and of the integer division helpers. Most checks
 * compare floats exactly, so a change in rounding or in the order of operations can fail a test
 * even when the result is still close. The cases gather at the edges: halves, signed zero, NaN,
 * values outside the int range, empty lists and equal bounds. Tables of inputs and expected
 * results drive the rounding and division tests, and the failing value is printed with the
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/IntMath.h"
#include "engine/core/Mathf.h"

using Engine::Mathf;

namespace {

// One input with the results expected from Round and from RoundToInt.
struct RoundCase {
    float input;
    float rounded;
    int32_t toInt;
};

TEST(MathfTest, RoundAndRoundToIntGoHalfToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The values right beside 2.5
    // must still go to their nearest integer. The comparison treats -0 and 0 as equal, so the sign
    // of a zero result is not checked.
    const RoundCase cases[] = {
        {0.5f, 0.0f, 0},     {1.5f, 2.0f, 2},     {2.5f, 2.0f, 2},     {3.5f, 4.0f, 4},
        {-0.5f, -0.0f, 0},   {-1.5f, -2.0f, -2},  {-2.5f, -2.0f, -2},  {2.4999998f, 2.0f, 2},
        {2.5000002f, 3.0f, 3}, {-2.6f, -3.0f, -3}, {-2.4f, -2.0f, -2}, {1e7f + 0.0f, 1e7f, 10000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.input), c.rounded) << c.input;
        EXPECT_EQ(Mathf::RoundToInt(c.input), c.toInt) << c.input;
    }
}

TEST(MathfTest, FloorCeilToIntAndOutOfRangeConversions) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    // As the runtime on this hardware: NaN and overflow give int.MinValue, never UB.
    const int32_t minInt = std::numeric_limits<int32_t>::min();
    // A plain C++ cast is undefined for these inputs, so the range must be tested before
    // converting. Results are not clamped by sign: 3e9 also gives the minimum, not the maximum.
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), minInt);
    EXPECT_EQ(Mathf::RoundToInt(3e9f), minInt);
    EXPECT_EQ(Mathf::CeilToInt(-3e9f), minInt);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), minInt);
}

TEST(MathfTest, SignOfZeroIsOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero is not less than zero, so it counts as positive; Sign has no result of 0.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(5.0f), 1.0f);
}

TEST(MathfTest, LerpClampsAndLerpUnclampedDoesNot) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    // Extrapolates below the start: 10 + (20 - 10) * -1 = 0.
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // Equal bounds would divide by zero, so the result is defined as 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(MathfTest, EpsilonIsTheSmallestDenormal) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // volatile makes the quotient a stored float. Half of the smallest denormal cannot be
    // represented and rounds to 0.
    volatile float half = Mathf::Epsilon / 2.0f;
    EXPECT_EQ(half, 0.0f);
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithADenormalFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1.1920929e-7f));
    // The difference is about 2e-6, above the tolerance of 1e-6 times the larger magnitude.
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.000002f));
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));  // 1e-6 relative is 1.0 here
    EXPECT_FALSE(Mathf::Approximately(1000000.0f, 1000002.0f));
    // Near zero the floor is 8 * Epsilon, strictly below.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, Mathf::Epsilon * 8.0f));
    // Relative to 1e-30 the tolerance is only 1e-36, so a tiny number still differs from zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(-0.0f, 0.0f));
}

TEST(MathfTest, AnglesWrapTheShortWay) {
    // Results lie above -180 and up to 180 inclusive. From 10 to 350 is 340 forwards, hence -20; a
    // difference of -180 comes out as 180.
    EXPECT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_EQ(Mathf::DeltaAngle(720.0f, -30.0f), -30.0f);
    // The result is not wrapped: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step larger than the remaining 20 degrees returns the target as it was given, 10 and not
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RepeatPingPongMoveTowardsSmoothStep) {
    // Wraps into the range from 0 up to the length, where the C++ remainder would keep the minus
    // sign and give -1.
    EXPECT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    // The value climbs to 2 and comes back, repeating every 4: 3 is one past the peak, and 5 is
    // the same as 1.
    EXPECT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The weight is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -1.0f), 2.0f);
}

TEST(MathfTest, ClampMinMaxAndListForms) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.0001f), 1.0f);
    EXPECT_EQ(Mathf::Min({4.0f, -2.0f, 7.0f}), -2.0f);
    EXPECT_EQ(Mathf::Max({4, -2, 7}), 7);
    // An empty list gives 0 instead of failing.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    // The minimum has no positive counterpart in 32 bits, so Abs throws rather than overflow.
    EXPECT_THROW(Mathf::Abs(std::numeric_limits<int32_t>::min()), Engine::ArithmeticException);
    EXPECT_EQ(Mathf::Abs(-7), 7);
}

TEST(MathfTest, FunctionsComputeThroughDoubleAndNarrow) {
    // sin(PI as float) is not 0: the float PI is slightly above pi.
    EXPECT_EQ(Mathf::Sin(Mathf::PI), static_cast<float>(std::sin(static_cast<double>(Mathf::PI))));
    EXPECT_EQ(Mathf::Sqrt(2.0f), 1.41421354f);
    EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    // Two rounded values are multiplied here, so a few units in the last place are allowed.
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, 1.0f) * Mathf::Rad2Deg, 45.0f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.0174532924f);
}

// Each row satisfies a == b * quotient + remainder.
struct DivCase {
    int32_t a, b, quotient, remainder;
};

TEST(IntMathTest, DivAndModTruncateTowardZero) {
    // The remainder takes the sign of the dividend: -7 by 2 gives -3 and -1, while 7 by -2 gives
    // -3 and 1.
    const DivCase cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}, {6, 3, 2, 0},
        {std::numeric_limits<int32_t>::min(), 1, std::numeric_limits<int32_t>::min(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Div(c.a, c.b), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(Engine::Mod(c.a, c.b), c.remainder) << c.a << " % " << c.b;
    }
}

TEST(IntMathTest, DivisionByZeroAndOverflowThrow) {
    EXPECT_THROW(Engine::Div(1, 0), Engine::DivideByZeroException);
    EXPECT_THROW(Engine::Mod(1, 0), Engine::DivideByZeroException);
    EXPECT_THROW(Engine::Div<int64_t>(5, 0), Engine::DivideByZeroException);
    // The quotient would be one above the largest int32_t. Mod refuses the same pair even though
    // the mathematical remainder is 0.
    EXPECT_THROW(Engine::Div(std::numeric_limits<int32_t>::min(), -1), Engine::ArithmeticException);
    EXPECT_THROW(Engine::Mod(std::numeric_limits<int64_t>::min(), int64_t{-1}), Engine::ArithmeticException);
    EXPECT_EQ(Engine::Div(9, -1), -9);
    try {
        Engine::Div(3, 0);
        FAIL();
    } catch (const Engine::DivideByZeroException& e) {
        EXPECT_STREQ(e.what(), "Attempted to divide by zero.");
    }
}

} // namespace
