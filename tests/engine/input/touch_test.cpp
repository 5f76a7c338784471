// InputTouches: the enhanced-touch switch, phases across frames, taps, a touch
// that begins and ends within one update, several touches and the primary
// touch, and the harness's refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/EnhancedTouch.h"
#include "engine/input/Touchscreen.h"
#include "input_fixture.h"

namespace {

using namespace Engine;
using EnhancedTouch::EnhancedTouchSupport;
using EnhancedTouch::Touch;
using ::testing::IsEmpty;

// Feeds touches to a virtual touchscreen and checks two views of them: the enhanced Touch list,
// and the screen's own controls with their touch slots, primary touch, position and press. The
// harness queues begin, move, end and cancel events by touch id, and Step applies them. The views
// can differ for a frame, since a touch that begins and ends within one update is still listed as
// Began while the screen already reads released. The Touch list can be read only while enhanced
// touch is enabled, which the fixture does for each test.
class InputTouches : public Testing::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        screen = Harness::AddDevice<Touchscreen>();
        // This enable counts: ReadableOnlyWhileEnabled needs one more Disable than its own Enable
        // to switch support off.
        EnhancedTouchSupport::Enable();
    }

    // The single active touch (fails the test when there is not exactly one).
    Touch Only() {
        auto touches = Touch::activeTouches();
        // EXPECT does not stop the test, so the next line still runs with an empty list and has to
        // avoid calling front() on it.
        EXPECT_EQ(touches.size(), 1u);
        return touches.empty() ? Touch{} : touches.front();
    }

    std::shared_ptr<Touchscreen> screen;
};

TEST_F(InputTouches, ReadableOnlyWhileEnabled) {
    EXPECT_NO_THROW(Touch::activeTouches());
    // The count goes from 1 to 2 and back to 1, so support stays on after the first Disable.
    EnhancedTouchSupport::Enable();
    EnhancedTouchSupport::Disable();
    EXPECT_TRUE(EnhancedTouchSupport::enabled()) << "enables and disables are counted";
    EnhancedTouchSupport::Disable();
    EnhancedTouchSupport::Disable();
    EXPECT_FALSE(EnhancedTouchSupport::enabled());
    EXPECT_THROW(Touch::activeTouches(), InvalidOperationException);
    // Had the surplus Disable taken the count to -1, this single Enable would only reach 0 and
    // support would stay off.
    EnhancedTouchSupport::Enable();
    EXPECT_TRUE(EnhancedTouchSupport::enabled()) << "surplus disables do not go below zero";
}

TEST_F(InputTouches, PhasesAcrossFrames) {
    Harness::BeginTouch(*screen, 7, Vector2(100.0f, 100.0f));
    Step();
    double began = InputSystem::currentTime();
    Touch t = Only();
    EXPECT_EQ(t.touchId, 7);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.isInProgress);
    EXPECT_EQ(t.screenPosition, Vector2(100.0f, 100.0f));
    EXPECT_EQ(t.startScreenPosition, Vector2(100.0f, 100.0f));
    EXPECT_DOUBLE_EQ(t.startTime, began);
    EXPECT_EQ(t.screen, screen);

    // A frame without events turns a held touch Stationary; it does not stay in Began.
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    Harness::MoveTouch(*screen, 7, Vector2(104.0f, 100.0f));
    Harness::MoveTouch(*screen, 7, Vector2(110.0f, 98.0f));
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The two moves contribute (4, 0) and (6, -2), which sum to (10, -2); the start position is
    // left alone.
    EXPECT_EQ(t.delta, Vector2(10.0f, -2.0f)) << "movement adds up within an update";
    EXPECT_EQ(t.startScreenPosition, Vector2(100.0f, 100.0f));

    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.delta, Vector2(0.0f, 0.0f));

    Harness::EndTouch(*screen, 7, Vector2(110.0f, 98.0f));
    Step();
    t = Only();
    // An ended touch stays listed for one frame so that code can see the end, and is gone after
    // the next Step.
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_FALSE(t.isInProgress);
    EXPECT_FALSE(t.isTap) << "it moved too far to be a tap";
    EXPECT_DOUBLE_EQ(t.startTime, began);

    Step();
    EXPECT_THAT(Touch::activeTouches(), IsEmpty());
}

TEST_F(InputTouches, TapsAreQuickAndShort) {
    struct Case {
        int frames;  // between begin and end
        float moved;
        bool tap;
    };
    // 0.2 s is 12 frames at 1/60 s; 5 pixels is the tap radius.
    const Case cases[] = {{1, 0.0f, true}, {12, 4.0f, true}, {13, 0.0f, false}, {1, 6.0f, false}};
    // Each case uses a fresh id, so a touch seen by Only() cannot be mistaken for the one before.
    int32_t id = 1;
    for (const Case& c : cases) {
        Harness::BeginTouch(*screen, id, Vector2(50.0f, 50.0f));
        // The first of these frames applies the begin and the Step after the end applies that, so
        // the two are exactly c.frames apart: 12 frames give 0.2 s and still tap, 13 give about
        // 0.217 s and do not.
        Step(c.frames);
        Harness::EndTouch(*screen, id, Vector2(50.0f + c.moved, 50.0f));
        Step();
        Touch t = Only();
        EXPECT_EQ(t.phase, TouchPhase::Ended);
        EXPECT_EQ(t.isTap, c.tap) << c.frames << " frames, " << c.moved << " px";
        // The second case is another tap at the same starting point, yet its count is 1 again, not
        // 2.
        EXPECT_EQ(t.tapCount, c.tap ? 1 : 0);
        // Lets the ended touch leave the list; otherwise the next case could find two touches and
        // Only() would fail.
        Step();
        ++id;
    }
}

TEST_F(InputTouches, BeginAndEndInOneUpdateShowBothPhases) {
    Harness::BeginTouch(*screen, 3, Vector2(10.0f, 10.0f));
    Harness::EndTouch(*screen, 3, Vector2(10.0f, 10.0f));
    Step();
    Touch t = Only();
    // The list holds the end back for a frame, so code that polls once per frame sees a Began and
    // then an Ended instead of missing the touch.
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.isInProgress);
    EXPECT_FALSE(t.isTap);
    EXPECT_FALSE(screen->press().isPressed()) << "the device itself has seen the release";
    EXPECT_TRUE(screen->press().wasPressedThisFrame());

    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(t.isTap);
    Step();
    EXPECT_THAT(Touch::activeTouches(), IsEmpty());
}

TEST_F(InputTouches, SeveralTouchesAndThePrimaryTouch) {
    Harness::BeginTouch(*screen, 1, Vector2(1.0f, 1.0f));
    Harness::BeginTouch(*screen, 2, Vector2(2.0f, 2.0f));
    Step();
    auto touches = Touch::activeTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].touchId, 1);
    EXPECT_EQ(touches[1].touchId, 2);
    EXPECT_EQ(screen->primaryTouch().touchId(), 1);
    EXPECT_EQ(screen->position().ReadValue(), Vector2(1.0f, 1.0f));
    EXPECT_TRUE(screen->press().isPressed());

    // The primary touch stays primary while it lasts; the second does not take over.
    Harness::EndTouch(*screen, 1, Vector2(1.0f, 1.0f));
    Harness::MoveTouch(*screen, 2, Vector2(3.0f, 3.0f));
    Step();
    EXPECT_EQ(screen->primaryTouch().phase(), TouchPhase::Ended);
    EXPECT_FALSE(screen->press().isPressed());
    // The primary touch drops to None although touch 2 is still down: the role is not passed to a
    // touch already in progress.
    Step();
    EXPECT_EQ(screen->primaryTouch().phase(), TouchPhase::None);
    ASSERT_EQ(Touch::activeTouches().size(), 1u);
    EXPECT_EQ(Touch::activeTouches()[0].touchId, 2);

    // A new touch while none is primary becomes primary; the slot of touch 1 is reused.
    Harness::BeginTouch(*screen, 9, Vector2(9.0f, 9.0f));
    Step();
    EXPECT_EQ(screen->primaryTouch().touchId(), 9);
    // Slots are reused but identities are not: slot 0 now carries id 9, so code should follow a
    // touch by its id, not by its index.
    EXPECT_EQ(screen->touches()[0]->touchId(), 9);
    EXPECT_EQ(screen->position().ReadValue(), Vector2(9.0f, 9.0f));

    Harness::CancelTouch(*screen, 2, Vector2(3.0f, 3.0f));
    Step();
    touches = Touch::activeTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    // The touch went from (2, 2) to (3, 3), about 1.4 pixels, within 4 frames. That would be a tap
    // had it ended normally, so it is the cancel that rules it out.
    EXPECT_FALSE(touches[1].isTap);
}

TEST_F(InputTouches, HarnessRefusesImpossibleTouches) {
    Harness::BeginTouch(*screen, 1, Vector2());
    // No Step has run yet, so the harness judges touches by what has been queued, not by what the
    // device currently shows.
    EXPECT_THROW(Harness::BeginTouch(*screen, 1, Vector2()), InvalidOperationException) << "already in progress";
    EXPECT_THROW(Harness::MoveTouch(*screen, 2, Vector2()), InvalidOperationException) << "never began";
    EXPECT_THROW(Harness::BeginTouch(*screen, 0, Vector2()), ArgumentOutOfRangeException);
    EXPECT_THROW(Harness::Move(*screen, Vector2(1.0f, 1.0f)), InvalidOperationException)
        << "a touchscreen's position follows its touches";
    // Touch 1 already holds a slot, so ids 2 to 10 fill the other nine and id 11 finds none free.
    for (int32_t id = 2; id <= Touchscreen::kTouchCount; ++id) Harness::BeginTouch(*screen, id, Vector2());
    EXPECT_THROW(Harness::BeginTouch(*screen, 11, Vector2()), InvalidOperationException) << "ten slots";
    Harness::EndTouch(*screen, 1, Vector2());
    EXPECT_THROW(Harness::EndTouch(*screen, 1, Vector2()), InvalidOperationException) << "already ended";
    Step();
    // Touch 1 began and ended within this update, so it is still listed and the total is ten, not
    // nine.
    EXPECT_EQ(Touch::activeTouches().size(), 10u);
}

TEST_F(InputTouches, PointerBindingsFollowThePrimaryTouch) {
    auto press = std::make_shared<InputAction>("press", InputActionType::Button, "<Pointer>/press");
    auto point = std::make_shared<InputAction>("point", InputActionType::PassThrough, "<Touchscreen>/position");
    // One log watches both actions so that the order of callbacks between them can be checked too.
    Testing::PhaseLog log;
    log.Watch(press);
    log.Watch(point);
    press->Enable();
    point->Enable();
    Harness::BeginTouch(*screen, 4, Vector2(30.0f, 40.0f));
    Harness::EndTouch(*screen, 4, Vector2(30.0f, 40.0f));
    Step();
    // The begin event starts and performs the press and reports the position; the end event then
    // cancels the press. The end carries the same position, so the pass-through action is not
    // performed a second time.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"started 1", "performed 1", "performed (30,40)", "canceled 0"}));
    // The action still counts as triggered in this frame although it was canceled within the same
    // update.
    EXPECT_TRUE(press->triggered());
}

} // namespace
