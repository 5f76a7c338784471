// Flicks: the threshold by stroke length relative to the larger screen side
// and its duration, strokes measured on their last leg, trackers made and
// dropped with their pointers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pointer_fixture.h"

namespace {

using namespace Engine;
using Kelmo::Flick;
using Kelmo::GenericPointer;
using Kelmo::KelmoInput;
using Kelmo::PointerTracker;

// One row of the threshold table. The stroke counts as a share of the larger screen side, so 192
// pixels on a width of 1920 is 0.1.
struct ThresholdCase {
    const char* name;
    float pixels;   // stroke length along x
    double seconds; // time since the stroke began
    bool passes;
};

class FlickThreshold : public Testing::PointerTest, public ::testing::WithParamInterface<ThresholdCase> {};

// On 1920 x 1080: a 0.1-screen stroke passes within about 0.365 s, a half
// screen within about 0.516 s, and one under 0.02 of the screen never.
TEST_P(FlickThreshold, OnTheDefaultScreen) {
    const ThresholdCase& c = GetParam();
    // The tracker and pointer are filled in by hand and no input runs, so only the threshold rule
    // is under test.
    PointerTracker tracker;
    tracker.startPosition = Vector2(100, 100);
    tracker.startTime = 1.0;
    GenericPointer pointer;
    // The stroke runs along x alone, so its length is exactly c.pixels.
    pointer.position = Vector2(100 + c.pixels, 100);
    // Realtime is set to the tracker's start plus c.seconds, which makes the elapsed time the
    // row's value.
    Time::SetRealtime(1.0 + c.seconds);
    EXPECT_EQ(KelmoInput::DoesPassFlickThreshold(tracker, pointer), c.passes);
}

// The rows lie close on either side of the limits: 0.36 and 0.37 s around 0.365, 0.51 and 0.52 s
// around 0.516. A stroke of 38 pixels is 0.0198 of the width, just under the 0.02 minimum.
INSTANTIATE_TEST_SUITE_P(Cases, FlickThreshold,
                         ::testing::Values(ThresholdCase{"TenthQuick", 192, 0.36, true},
                                           ThresholdCase{"TenthSlow", 192, 0.37, false},
                                           ThresholdCase{"HalfQuick", 960, 0.51, true},
                                           ThresholdCase{"HalfSlow", 960, 0.52, false},
                                           ThresholdCase{"TooShortEvenInstantly", 38, 0.001, false},
                                           ThresholdCase{"NoMovement", 0, 0.001, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class Flicks : public Testing::PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        // Subscribes after the base setup, because input has to exist by then.
        input->onFlick += Delegate<void(std::shared_ptr<Flick>)>::Bind(
            &flicks, [this](std::shared_ptr<Flick> f) { flicks.push_back(f); });
    }
    std::vector<std::shared_ptr<Flick>> flicks;
};

TEST_F(Flicks, AQuickStrokeEndedByAReleaseIsAFlick) {
    // The mouse is in place a frame before the press, so the stroke starts at x = 100.
    Harness::Move(*mouse, {100, 500});
    At(1.125);
    Harness::Press(mouse->leftButton());
    At(1.25);
    ASSERT_EQ(input->trackers.Count(), 1) << "a tracker per active pointer";
    Harness::Move(*mouse, {300, 500});
    At(1.3125);
    // The last move and the release fall in the same frame, and the move still counts: 500 - 100
    // gives the distance of 400.
    Harness::Move(*mouse, {500, 500});
    Harness::Release(mouse->leftButton());
    At(1.375);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_TRUE(flicks[0]->direction == Vector2(1, 0));
    EXPECT_FLOAT_EQ(flicks[0]->distance, 400.0f);
    EXPECT_TRUE(flicks[0]->origin == Vector2(100, 500));
    EXPECT_EQ(input->trackers.Count(), 0) << "the finished tracker is dropped";
}

TEST_F(Flicks, ASlowStrokeIsNoFlick) {
    Harness::Move(*mouse, {100, 500});
    Harness::Press(mouse->leftButton());
    At(1.0625);
    Harness::Move(*mouse, {292, 500});  // a tenth of the screen
    At(1.25);
    // The stroke is 192 / 1920 = 0.1 of the screen, which allows about 0.365 s, so 0.4375 s is too
    // slow.
    Harness::Release(mouse->leftButton());
    At(1.5);  // 0.4375 s after the tracker began
    EXPECT_TRUE(flicks.empty());
}

TEST_F(Flicks, AReversedDragMeasuresOnlyItsLastLeg) {
    Harness::Move(*mouse, {100, 500});
    Harness::Press(mouse->leftButton());
    At(1.0625);
    Harness::Move(*mouse, {600, 500});
    At(1.125);
    Harness::Move(*mouse, {300, 500});  // reverses: the stroke restarts here
    At(1.1875);
    // The pointer ends where it was pressed, so measuring from the press would give no length at
    // all. From the reversal at x = 300 it is 200 pixels to the left.
    Harness::Move(*mouse, {100, 500});
    Harness::Release(mouse->leftButton());
    At(1.25);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_TRUE(flicks[0]->origin == Vector2(300, 500));
    EXPECT_TRUE(flicks[0]->direction == Vector2(-1, 0));
    EXPECT_FLOAT_EQ(flicks[0]->distance, 200.0f);
}

TEST_F(Flicks, AReleaseRightAfterTheReversalIsNoFlick) {
    Harness::Move(*mouse, {100, 500});
    Harness::Press(mouse->leftButton());
    At(1.0625);
    Harness::Move(*mouse, {600, 500});
    At(1.125);
    Harness::Move(*mouse, {300, 500});
    // Reversal and release share a frame, so the last leg both starts and ends at x = 300 and has
    // no length. Measured from the press it would be 200 pixels in 0.125 s, long and quick enough
    // for a flick.
    Harness::Release(mouse->leftButton());
    At(1.1875);
    EXPECT_TRUE(flicks.empty()) << "the last leg starts at the release point";
}

TEST_F(Flicks, TouchesFlickIndependently) {
    auto screen = Harness::AddDevice<Touchscreen>();
    // Touch is made the primary kind before the strokes begin.
    Primary(Kind::Touch);
    Harness::BeginTouch(*screen, 1, {100, 100});
    Harness::BeginTouch(*screen, 2, {1000, 100});
    At(1.25);
    EXPECT_EQ(input->trackers.Count(), 2);
    Harness::MoveTouch(*screen, 1, {100, 400});
    Harness::MoveTouch(*screen, 2, {1010, 100});
    At(1.3125);
    // The first touch travels 500 pixels, 0.26 of the larger side. The second goes from 1000 to
    // 1020, and 20 / 1920 = 0.0104 is under the minimum.
    Harness::EndTouch(*screen, 1, {100, 600});
    Harness::EndTouch(*screen, 2, {1020, 100});
    At(1.375);
    ASSERT_EQ(flicks.size(), 1u) << "the second stroke is too short";
    EXPECT_TRUE(flicks[0]->direction == Vector2(0, 1));
    EXPECT_TRUE(flicks[0]->origin == Vector2(100, 100));
    At(1.4375);
    EXPECT_EQ(input->trackers.Count(), 0);
}

TEST_F(Flicks, ATrackerWhosePointerVanishesIsDropped) {
    auto screen = Harness::AddDevice<Touchscreen>();
    Harness::BeginTouch(*screen, 4, {500, 500});
    At(1.25);
    ASSERT_EQ(input->trackers.Count(), 1);
    // The jump of 400 pixels in 0.0625 s would pass the threshold, so it is the cancelling that
    // prevents a flick here.
    Harness::CancelTouch(*screen, 4, {900, 500});
    At(1.3125);
    EXPECT_EQ(input->trackers.Count(), 0) << "a cancelled touch is not active";
    EXPECT_TRUE(flicks.empty());
}

} // namespace
