/*
 * Checks what Async::Halt does to suspended tasks. A pending frame or timed wait gets
 * PlayHaltedException thrown at its co_await, and the body may catch it or let it end the task as
 * cancelled. Frames still suspended after that are destroyed, which leaves their tasks incomplete.
 * The coroutines write their progress to a shared trace and Witness adds a line when a frame's
 * locals go, so the order of both phases can be compared.
 */
#include <memory>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Waits.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

class HaltTest : public Testing::EngineTest {};

// Notes its own destruction, so tests see which frames were torn down.
struct Witness {
    Trace trace;
    std::string name;
    // Also runs when a body ends normally, so a test needs the entry before it to tell a finished
    // frame from one torn down.
    ~Witness() { trace->push_back(name + " destroyed"); }
};

Task<> WaitsAndRetries(Trace trace) {
    Witness witness{trace, "retrier"};
    try {
        co_await NextFrame();
        trace->push_back("retrier resumed normally");
    } catch (const PlayHaltedException&) {
        trace->push_back("retrier saw the halt");
    }
    co_await NextFrame();  // parked again: never resumed, torn down
    trace->push_back("retrier resumed after the halt");
}

// Waits on a source instead of a frame, so the halt throws nothing here and the frame is simply
// destroyed.
Task<> ParksOnSource(Task<int> task, Trace trace) {
    Witness witness{trace, "parked"};
    int value = co_await task;
    trace->push_back("parked got " + std::to_string(value));
}

Task<> AwaitsParked(Task<> inner, Trace trace) {
    Witness witness{trace, "outer"};
    co_await inner;
    trace->push_back("outer resumed");
}

TEST_F(HaltTest, PendingWaitsSeeTheHaltOnceThenEveryParkedFrameIsDestroyed) {
    auto trace = std::make_shared<std::vector<std::string>>();
    auto source = std::make_unique<TaskCompletionSource<int>>();
    Task<> retrier = WaitsAndRetries(trace);
    Task<> parked = ParksOnSource(source->GetTask(), trace);
    Task<> outer = AwaitsParked(parked, trace);
    source.reset();  // nobody can finish it any more
    // One frame each for the retrier, the parked task and the outer task that awaits it.
    EXPECT_EQ(Async::LiveFrameCount(), 3);

    Async::Halt();
    // The halt is delivered first, then the frames go in the reverse of the order in which they
    // were created: outer, parked, retrier.
    EXPECT_EQ(*trace, (std::vector<std::string>{"retrier saw the halt", "outer destroyed", "parked destroyed",
                                               "retrier destroyed"}));
    EXPECT_EQ(Async::LiveFrameCount(), 0);
    EXPECT_FALSE(retrier.IsCompleted());
    EXPECT_FALSE(outer.IsCompleted());

    trace->clear();
    Step(3);  // nothing torn down is ever resumed
    EXPECT_TRUE(trace->empty());
}

TEST_F(HaltTest, ASourceFinishedAfterTheHaltResumesNothing) {
    auto trace = std::make_shared<std::vector<std::string>>();
    // Declared before the task and kept past the halt, so its SetResult runs when the awaiting
    // frame no longer exists.
    TaskCompletionSource<int> source;
    Task<> parked = ParksOnSource(source.GetTask(), trace);
    Async::Halt();
    EXPECT_EQ(*trace, std::vector<std::string>{"parked destroyed"});
    source.SetResult(7);  // its waiter unlinked itself when its frame was destroyed
    EXPECT_EQ(*trace, std::vector<std::string>{"parked destroyed"});
    EXPECT_FALSE(parked.IsCompleted());
}

Task<> HaltsFromStepFive(Trace trace) {
    co_await NextFrame();
    trace->push_back("asks to halt");
    // Only records the request, because this coroutine is itself being resumed by the step. The
    // body runs on to its next await, and the halt follows once the step is over.
    Async::Halt();
    trace->push_back("still running");
    co_await NextFrame();
    trace->push_back("never");
}

Task<> AwaitAndCatch(Trace trace) {
    try {
        // Far longer than the single step of the test, so only the halt can end this wait.
        co_await WaitForSeconds(10.0f);
    } catch (const PlayHaltedException&) {
        trace->push_back("other saw the halt");
    }
}

TEST_F(HaltTest, HaltAskedDuringStepFiveWaitsForTheStepToEnd) {
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> halting = HaltsFromStepFive(trace);
    Task<> other = AwaitAndCatch(trace);
    Step();
    EXPECT_EQ(*trace, (std::vector<std::string>{"asks to halt", "still running", "other saw the halt"}));
    EXPECT_EQ(Async::LiveFrameCount(), 0);
}

Task<> WaitsOneFrame() { co_await NextFrame(); }

TEST_F(HaltTest, AHaltEndsTheTaskCancelledAndFireAndForgetDoesNotLogIt) {
    Testing::LogCapture log;
    Task<> task = WaitsOneFrame();
    FireAndForget(task);
    Async::Halt();
    // The uncaught exception completes the task, unlike a frame that is torn down, and it counts
    // as a cancellation. That is why FireAndForget stays silent.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), PlayHaltedException);
    EXPECT_TRUE(log.empty());
}

} // namespace
