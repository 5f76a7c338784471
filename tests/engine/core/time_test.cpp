/*
 * Steps the static clock by hand and compares its scaled, unscaled and real-time readings with
 * worked values. A frame has a fixed length and no real clock is read, so the results are the same
 * on each run. The fixture resets the clock on both sides of a test because its state is global.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

using Engine::Time;

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // A whole frame takes both calls: Advance moves the clocks, and the frame counter is raised
    // separately.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::Advance();
            Time::IncrementFrameCount();
        }
    }
};

TEST_F(TimeTest, StartsAtZeroWithSixtiethOfASecondFrames) {
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::frameTime(), 1.0 / 60.0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
}

TEST_F(TimeTest, EachFrameAdvancesAllClocks) {
    Frames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    // Sixty additions of 1/60 pick up rounding in double, so the sums need a tolerance. The deltas
    // below are single values and are compared exactly.
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-12);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 1.0, 1e-12);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.0, 1e-12);
    EXPECT_EQ(Time::deltaTime(), static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(Time::unscaledDeltaTime(), static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(Time::time(), static_cast<float>(Time::timeAsDouble()));
}

TEST_F(TimeTest, ScaleSlowsScaledTimeOnly) {
    Time::timeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(Time::timeAsDouble(), 0.5, 1e-12);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 1.0, 1e-12);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.0, 1e-12);
    // 1/60 at a scale of 0.5 is 1/120.
    EXPECT_EQ(Time::deltaTime(), static_cast<float>(1.0 / 120.0));
    EXPECT_EQ(Time::unscaledDeltaTime(), static_cast<float>(1.0 / 60.0));
}

TEST_F(TimeTest, ZeroScaleFreezesScaledTime) {
    Frames(3);
    const double frozenAt = Time::timeAsDouble();
    Time::timeScale(0.0f);
    Frames(10);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Exact, because a frame at scale zero adds exactly nothing.
    EXPECT_EQ(Time::timeAsDouble(), frozenAt);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 13.0 / 60.0, 1e-12);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 13.0 / 60.0, 1e-12);
    EXPECT_EQ(Time::frameCount(), 13);
    Time::timeScale(1.0f);
    Frames(1);
    // Scaled time goes on from where it froze and does not catch up on the ten frames it missed: 3
    // + 1 frames in all.
    EXPECT_NEAR(Time::timeAsDouble(), frozenAt + 1.0 / 60.0, 1e-12);
}

TEST_F(TimeTest, BadScaleOrFrameTimeThrows) {
    EXPECT_THROW(Time::timeScale(-0.1f), Engine::ArgumentException);
    // NaN compares false with everything, so a plain test for a negative scale would let it
    // through.
    EXPECT_THROW(Time::timeScale(std::nanf("")), Engine::ArgumentException);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_THROW(Time::frameTime(0.0), Engine::ArgumentException);
    EXPECT_THROW(Time::frameTime(-1.0), Engine::ArgumentException);
    EXPECT_THROW(Time::SetRealtime(-1.0), Engine::ArgumentException);
}

TEST_F(TimeTest, PinnedRealTimeAdvancesFromThePin) {
    Frames(5);
    Time::SetRealtime(100.0);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), 100.0);
    Time::timeScale(0.0f);
    Frames(2);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 100.0 + 2.0 / 60.0, 1e-12);
    // The pin moves only the real-time clock; unscaled time still counts 5 + 2 frames.
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 7.0 / 60.0, 1e-12);
}

TEST_F(TimeTest, FrameTimeIsSettableAndResetRestoresDefaults) {
    Time::frameTime(0.1);
    Time::timeScale(2.0f);
    Frames(3);
    // Three frames of 0.1 at scale 2 give 0.6.
    EXPECT_NEAR(Time::timeAsDouble(), 0.6, 1e-12);
    EXPECT_EQ(Time::deltaTime(), 0.2f);
    Time::Reset();
    EXPECT_EQ(Time::frameTime(), 1.0 / 60.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::frameCount(), 0);
}

} // namespace
