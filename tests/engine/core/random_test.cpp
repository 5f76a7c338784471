/*
 * Checks the engine's random generator for repeatable sequences, exact range ends, number of draws
 * and rough uniformity. The generator is one static state shared by all callers, so the fixture
 * seeds it before each test, and some tests set the state words directly to force a chosen draw.
 * The draw counter is part of what is checked, because code that replays a seed depends on each
 * call using a fixed number of draws.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using Engine::Random;

namespace {

class RandomTest : public ::testing::Test {
protected:
    // Without a fixed seed, each test would depend on the draws made by the tests before it.
    void SetUp() override { Random::InitState(12345); }
};

TEST_F(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    std::vector<float> first;
    for (int i = 0; i < 16; ++i) first.push_back(Random::value());
    Random::InitState(12345);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::value(), first[i]) << i;
    Random::InitState(12346);
    int same = 0;
    for (int i = 0; i < 16; ++i) same += Random::value() == first[i] ? 1 : 0;
    // Allows one chance match in sixteen draws, since different seeds do not promise different
    // values at every position.
    EXPECT_LT(same, 2);
}

TEST_F(RandomTest, StateRoundTripsAndAnAllZeroStateIsRefused) {
    Random::value();
    Random::State saved = Random::state();
    // The two initialisers run from left to right, so a is the first draw after the saved state
    // and b the second.
    int32_t a = Random::Range(0, 1000), b = Random::Range(0, 1000);
    Random::state(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
    Random::state(Random::State{});
    EXPECT_FALSE(Random::state() == Random::State{});
}

TEST_F(RandomTest, ValueReachesBothEnds) {
    // State words chosen so that the next raw draw has all 23 low bits clear, then set.
    Random::state({0u, 1u, 1u, 0u});
    EXPECT_EQ(Random::value(), 0.0f);
    Random::state({0u, 1u, 1u, 0x7FFFF0u});
    EXPECT_EQ(Random::value(), 1.0f);
    Random::state({0u, 1u, 1u, 0u});
    EXPECT_EQ(Random::Range(0.3f, 1.0f), 0.3f);
    Random::state({0u, 1u, 1u, 0x7FFFF0u});
    // The top end must come out exactly as passed, with no rounding short of it or beyond it; the
    // same holds for 6.2831855f below.
    EXPECT_EQ(Random::Range(0.3f, 1.0f), 1.0f);
    Random::state({0u, 1u, 1u, 0x7FFFF0u});
    EXPECT_EQ(Random::Range(0.0f, 6.2831855f), 6.2831855f);
}

TEST_F(RandomTest, IntRangeExcludesTheMaximum) {
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t r = Random::Range(-1, 2);
        ASSERT_GE(r, -1);
        ASSERT_LT(r, 2);
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1}));
    // Only 0 lies in the half-open range from 0 to 1.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0, 1), 0);
}

TEST_F(RandomTest, EqualBoundsReturnThatValueWithoutDrawing) {
    Random::ResetDrawCount();
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::drawCount(), 0);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // The float overload still uses one draw for equal bounds, whereas the int overload uses none,
    // so the count goes from 0 to 1.
    EXPECT_EQ(Random::drawCount(), 1);
}

TEST_F(RandomTest, ReversedIntRangeGivesMaxExclusiveMinInclusive) {
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(3, 0));
    // The first argument stays inclusive and the second exclusive even when reversed, so 3 can
    // occur and 0 cannot.
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(RandomTest, ExtremeIntRangeDoesNotOverflow) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 100; ++i) {
        // The width is 4294967295, which does not fit in int32_t, so the subtraction has to be
        // done in an unsigned or wider type.
        int32_t r = Random::Range(lo, hi);
        ASSERT_LT(r, hi);
    }
}

TEST_F(RandomTest, FloatRangeStaysInsideEitherOrder) {
    for (int i = 0; i < 2000; ++i) {
        float a = Random::Range(0.3f, 0.7f);
        ASSERT_GE(a, 0.3f);
        ASSERT_LE(a, 0.7f);
        float b = Random::Range(5.0f, -5.0f);
        ASSERT_GE(b, -5.0f);
        ASSERT_LE(b, 5.0f);
    }
}

TEST_F(RandomTest, DrawCountsPerCall) {
    struct Case {
        const char* name;
        void (*call)();
        int64_t draws;
    };
    const Case cases[] = {
        {"value", [] { (void)Random::value(); }, 1},
        {"Range(int)", [] { (void)Random::Range(0, 10); }, 1},
        {"Range(float)", [] { (void)Random::Range(0.0f, 10.0f); }, 1},
        {"insideUnitCircle", [] { (void)Random::insideUnitCircle(); }, 2},
        {"onUnitSphere", [] { (void)Random::onUnitSphere(); }, 2},
        {"insideUnitSphere", [] { (void)Random::insideUnitSphere(); }, 3},
    };
    for (const auto& c : cases) {
        Random::ResetDrawCount();
        c.call();
        EXPECT_EQ(Random::drawCount(), c.draws) << c.name;
    }
    Random::Range(0, 5);
    Random::InitState(1);
    // InitState also clears the draw counter; otherwise the Range call above would leave it at 1.
    EXPECT_EQ(Random::drawCount(), 0);
}

TEST_F(RandomTest, UnitShapes) {
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
    }
}

TEST_F(RandomTest, ValueIsRoughlyUniform) {
    int buckets[10] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        int k = static_cast<int>(Random::value() * 10.0f);
        // value() can return exactly 1.0, which gives k = 10, one past the array, so that case is
        // counted in the last bucket.
        ++buckets[k == 10 ? 9 : k];
    }
    // Each bucket should hold 2000 of the 20000 draws, with 400 allowed either way.
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(buckets[k], n / 10, n / 50) << k;
}

} // namespace
