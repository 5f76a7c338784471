/*
 * Measures how many frames each wait holds a coroutine, in what order waits resume, and how they
 * end by exception or cancellation. A small coroutine wraps each wait in a Task and runs inside
 * the call as far as its first suspension; the test then advances the loop with Step or StepUntil
 * and reads the Task's state. One frame is 1/60 s, so 0.25 s comes to 15 frames. Coroutines that
 * note their progress share one trace with the test.
 */
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

class WaitsTest : public Testing::EngineTest {};

template <class W>
Task<> Await(W wait) {
    co_await wait;
}

// Name and trace are taken by value so that they live in the coroutine frame; a reference to a
// caller's temporary would dangle once the coroutine suspends and the calling expression ends.
template <class W>
Task<> AwaitAndNote(W wait, std::string name, Trace trace) {
    co_await wait;
    trace->push_back(name);
}

struct TimingCase {
    const char* name;
    // Makes the wait afresh on each call, because its time has to count from the frame in which
    // the case starts, not from when the table was built.
    std::function<Task<>()> start;
    int frames;  // frames stepped until the wait is over (0: over at the call)
};

TEST_F(WaitsTest, WaitsEndInTheDocumentedFrame) {
    const TimingCase cases[] = {
        {"0.25 s", [] { return Await(WaitForSeconds(0.25f)); }, 15},
        {"0.1f s", [] { return Await(WaitForSeconds(0.1f)); }, 6},
        {"1 s", [] { return Await(WaitForSeconds(1.0f)); }, 60},
        {"0 s", [] { return Await(WaitForSeconds(0.0f)); }, 1},
        {"negative seconds", [] { return Await(WaitForSeconds(-1.0f)); }, 1},
        {"0.25 s real time", [] { return Await(WaitForSecondsRealtime(0.25f)); }, 15},
        {"0.1f s real time", [] { return Await(WaitForSecondsRealtime(0.1f)); }, 6},
        {"next frame", [] { return Await(NextFrame()); }, 1},
        {"3 frames", [] { return Await(WaitForFrames(3)); }, 3},
        {"0 frames", [] { return Await(WaitForFrames(0)); }, 0},
        {"until true", [] { return Await(WaitUntil([] { return true; })); }, 0},
        {"while false", [] { return Await(WaitWhile([] { return false; })); }, 0},
    };
    // Started before the first frame and in later frames, where summed frame
    // times fall just short of round values.
    for (int startFrame : {0, 7, 1000}) {
        for (const TimingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " started after frame " + std::to_string(startFrame));
            Time::Reset();
            Step(startFrame);
            Task<> task = c.start();
            const int frames = StepUntil([&] { return task.IsCompleted(); });
            EXPECT_EQ(frames, c.frames);
            EXPECT_TRUE(task.IsCompletedSuccessfully());
        }
    }
}

Task<> ChainsWaits(Trace trace) {
    co_await NextFrame();
    trace->push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(0.0f);  // begun inside step 5: due in the next frame's
    trace->push_back("frame " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    trace->push_back("frame " + std::to_string(Time::frameCount()));
}

// Three steps give three different frame numbers: the first wait ends in frame 0, and each wait
// begun while the loop is resuming coroutines is held over to the next frame, even one of zero
// seconds. Resuming in the same frame would repeat a number.
TEST_F(WaitsTest, AWaitBegunInStepFiveIsDueInALaterFrame) {
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> task = ChainsWaits(trace);
    Step(3);
    EXPECT_EQ(*trace, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(WaitsTest, WaitsResumeInOrderOfWaitingAndTimersByDueTime) {
    auto trace = std::make_shared<std::vector<std::string>>();
    auto flag = std::make_shared<bool>(false);
    Task<> tasks[] = {
        AwaitAndNote(WaitForSeconds(0.03f), "timer 0.03 first", trace),
        AwaitAndNote(NextFrame(), "next frame A", trace),
        AwaitAndNote(WaitUntil([flag] { return *flag; }), "until", trace),
        AwaitAndNote(WaitForSeconds(0.02f), "timer 0.02", trace),
        AwaitAndNote(NextFrame(), "next frame B", trace),
        AwaitAndNote(WaitForSeconds(0.03f), "timer 0.03 second", trace),
        AwaitAndNote(WaitForFrames(2), "two frames", trace),
    };
    *flag = true;
    // At t = 1/60, about 0.017 s, no timer is due. The flag was false when the predicate was first
    // tested at the call, so that wait queued between A and B and resumes between them.
    Step();
    EXPECT_EQ(*trace, (std::vector<std::string>{"next frame A", "until", "next frame B"}));
    trace->clear();
    Step();  // t = 2/60: all three timers are due; the earliest due first, then order
    EXPECT_EQ(*trace, (std::vector<std::string>{"timer 0.02", "timer 0.03 first", "timer 0.03 second", "two frames"}));
    for (const Task<>& task : tasks) EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(WaitsTest, TimeScaleZeroHoldsScaledWaitsButNotRealTimeOnes) {
    Time::timeScale(0.0f);
    Task<> scaled = Await(WaitForSeconds(0.1f));
    Task<> real = Await(WaitForSecondsRealtime(0.1f));
    EXPECT_EQ(StepUntil([&] { return real.IsCompleted(); }), 6);
    Step(100);
    EXPECT_FALSE(scaled.IsCompleted());
    // The 106 frames at scale zero added nothing to scaled time, so the wait still needs its full
    // 6 frames. At scale 0.5 each frame adds 1/120 s, and 0.1 s takes 12.
    Time::timeScale(1.0f);
    EXPECT_EQ(StepUntil([&] { return scaled.IsCompleted(); }), 6);
    Time::timeScale(0.5f);
    Task<> half = Await(WaitForSeconds(0.1f));
    EXPECT_EQ(StepUntil([&] { return half.IsCompleted(); }), 12);
}

TEST_F(WaitsTest, PredicatesAreTestedAtOnceThenOnceAFrame) {
    // The counter is shared because the predicate is copied into the wait. One call comes at the
    // start and one in each frame, so the fourth call, the first to return true, falls in the
    // third step; after that the predicate is not called again.
    auto calls = std::make_shared<int>(0);
    auto predicate = [calls] { return ++*calls >= 4; };
    Task<> until = Await(WaitUntil(predicate));
    EXPECT_EQ(*calls, 1);
    Step();
    EXPECT_EQ(*calls, 2);
    Step(2);
    EXPECT_EQ(*calls, 4);
    EXPECT_TRUE(until.IsCompletedSuccessfully());
    Step(2);
    EXPECT_EQ(*calls, 4);

    auto holds = std::make_shared<bool>(true);
    Task<> whileTask = Await(WaitWhile([holds] { return *holds; }));
    Step(5);
    EXPECT_FALSE(whileTask.IsCompleted());
    *holds = false;
    Step();
    EXPECT_TRUE(whileTask.IsCompletedSuccessfully());
}

TEST_F(WaitsTest, APredicateThatThrowsEndsTheWaitWithItsException) {
    auto armed = std::make_shared<bool>(false);
    // The return type is spelled out because a lambda that only throws would be deduced as void.
    // The throw happens inside the call, yet it lands in the task and does not escape from Await.
    Task<> atOnce = Await(WaitUntil([] () -> bool { throw std::runtime_error("at once"); }));
    Task<> later = Await(WaitUntil([armed]() -> bool {
        if (*armed) throw std::runtime_error("later");
        return false;
    }));
    EXPECT_TRUE(atOnce.IsFaulted());
    Step();
    EXPECT_FALSE(later.IsCompleted());
    *armed = true;
    Step();
    ASSERT_TRUE(later.IsFaulted());
    try {
        std::rethrow_exception(later.Exception());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "later");
    }
}

TEST_F(WaitsTest, CancelledWaitsEndCancelled) {
    CancellationTokenSource source;
    Task<> timer = Await(WaitForSeconds(10.0f, source.Token()));
    Task<> frames = Await(WaitForFrames(100, source.Token()));
    Task<> until = Await(WaitUntil([] { return false; }, source.Token()));
    Task<> free = Await(NextFrame());
    Step();
    EXPECT_FALSE(timer.IsCompleted());
    source.Cancel();
    EXPECT_FALSE(timer.IsCompleted());  // ended by the loop, not inside Cancel
    Step();
    for (const Task<>* task : {&timer, &frames, &until}) {
        ASSERT_TRUE(task->IsCanceled());
        EXPECT_THROW(task->Result(), TaskCanceledException);
    }
    EXPECT_TRUE(free.IsCompletedSuccessfully());
    // A token that is already cancelled ends the wait at the call, with no frame stepped.
    Task<> already = Await(NextFrame(source.Token()));
    EXPECT_TRUE(already.IsCanceled());
}

// The throw comes from making the wait, before anything awaits it. A negative number of seconds is
// accepted and lasts one frame, as the timing table shows, but a negative frame count is refused.
TEST_F(WaitsTest, BadArgumentsAreRefused) {
    EXPECT_THROW(WaitForFrames(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(WaitForSeconds(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeException);
    EXPECT_THROW(WaitUntil(nullptr), ArgumentNullException);
    EXPECT_THROW(WaitWhile(std::function<bool()>()), ArgumentNullException);
}

} // namespace
