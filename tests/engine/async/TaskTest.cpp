/*
 * Checks how a Task runs, ends and passes its outcome on. A task starts inside the call that
 * creates it and runs to its first real suspension; its value, failure or cancellation then stays
 * in shared state, where each await finds it. Awaiters that had to suspend are resumed inside the
 * completing call, in the order they began to wait. TaskCompletionSource completes tasks by hand,
 * Step drives frame waits, and shared traces record the order of events. The last tests cover how
 * a member coroutine keeps its object alive.
 */
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Waits.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

// Shared ownership lets each coroutine frame hold the trace by value next to the test's own copy.
Trace NewTrace() { return std::make_shared<std::vector<std::string>>(); }

class TaskTest : public Testing::EngineTest {};

Task<int> Throws(Trace trace) {
    trace->push_back("body");
    throw std::runtime_error("boom");
    // Not reached, but a co_return is what makes this function a coroutine. Without it the
    // exception would leave at the call instead of being stored in the task.
    co_return 1;
}

// Notes the address of the caught exception, not a copy, so the test can tell whether later awaits
// deliver the same object. The addresses stay usable because the test still holds the task.
Task<> AwaitTwice(Task<int> task, std::shared_ptr<std::vector<const std::exception*>> seen) {
    for (int i = 0; i < 2; ++i) {
        try {
            int value = co_await task;
            static_cast<void>(value);
        } catch (const std::exception& e) {
            seen->push_back(&e);
        }
    }
}

TEST_F(TaskTest, FaultStaysInTheTaskUntilAwaitedAndIsTheSameObjectAtEveryAwait) {
    auto trace = NewTrace();
    Task<int> task = Throws(trace);  // no throw at the call
    EXPECT_EQ(*trace, std::vector<std::string>{"body"});
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(task.IsCanceled());
    ASSERT_TRUE(task.Exception());

    auto seen = std::make_shared<std::vector<const std::exception*>>();
    Task<> first = AwaitTwice(task, seen);
    Task<> second = AwaitTwice(task, seen);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    // Two awaiters with two awaits each give four addresses, and all must equal the first.
    ASSERT_EQ(seen->size(), 4u);
    for (const std::exception* e : *seen) {
        EXPECT_EQ(e, (*seen)[0]);
        EXPECT_STREQ(e->what(), "boom");
    }
    EXPECT_THROW(static_cast<void>(task.Result()), std::runtime_error);
}

Task<int> Cancels() {
    throw OperationCanceledException("stop");
    co_return 0;
}

// Turns an outcome into text. The first handler that matches wins, so the wider exception types
// stand below the narrower ones.
Task<> Catches(Task<int> task, std::shared_ptr<std::string> caught) {
    try {
        int value = co_await task;
        *caught = "value " + std::to_string(value);
    } catch (const TaskCanceledException&) {
        *caught = "task canceled";
    } catch (const OperationCanceledException& e) {
        *caught = std::string("canceled: ") + e.what();
    } catch (const std::exception& e) {
        *caught = std::string("fault: ") + e.what();
    }
}

TEST_F(TaskTest, OutcomesAsAwaitersSeeThem) {
    struct Case {
        const char* name;
        Task<int> task;
        TaskStatus status;
        const char* caught;
    };
    const Case cases[] = {
        {"value", FromResult(7), TaskStatus::RanToCompletion, "value 7"},
        {"fault", FromException<int>(std::runtime_error("bad")), TaskStatus::Faulted, "fault: bad"},
        {"cancellation escaping the body", Cancels(), TaskStatus::Canceled, "canceled: stop"},
        {"cancelled by hand", FromCanceled<int>(), TaskStatus::Canceled, "task canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.task.Status(), c.status);
        // Only a fault fills Exception(); a cancelled task leaves it empty even when an exception
        // caused the cancellation.
        EXPECT_EQ(static_cast<bool>(c.task.Exception()), c.status == TaskStatus::Faulted);
        auto caught = std::make_shared<std::string>();
        // The awaited task is already finished, so Catches ends within this call and the text can
        // be read on the next line.
        Discard(Catches(c.task, caught));
        EXPECT_EQ(*caught, c.caught);
    }
}

TEST_F(TaskTest, NullTaskThrowsWhenAwaitedOrQueried) {
    auto caught = std::make_shared<std::string>();
    // Creating a null task is allowed; the error comes at the co_await inside the body, where the
    // last handler of Catches takes it. Querying one throws straight at the caller instead.
    Discard(Catches(Task<int>(), caught));
    EXPECT_EQ(*caught, "fault: A null task was awaited.");
    Task<int> none;
    EXPECT_THROW(static_cast<void>(none.IsCompleted()), NullReferenceException);
    EXPECT_FALSE(none);
}

Task<> Waiter(Task<int> task, std::string name, Trace trace) {
    trace->push_back(name + " waits");
    int value = co_await task;
    trace->push_back(name + " got " + std::to_string(value));
}

// The waiters start as b, a, c, so the expected order cannot come from their names. All three
// entries fall between "set" and "set returned", which shows that they run inside SetResult.
TEST_F(TaskTest, AwaitersResumeInsideTheCompletingCallInTheOrderTheyBeganToWait) {
    TaskCompletionSource<int> source;
    auto trace = NewTrace();
    Task<> b = Waiter(source.GetTask(), "b", trace);
    Task<> a = Waiter(source.GetTask(), "a", trace);
    Task<> c = Waiter(source.GetTask(), "c", trace);
    trace->push_back("set");
    source.SetResult(5);
    trace->push_back("set returned");
    EXPECT_EQ(*trace, (std::vector<std::string>{"b waits", "a waits", "c waits", "set", "b got 5", "a got 5",
                                               "c got 5", "set returned"}));
    EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
    // An outcome is final: SetResult on a finished source throws, while the Try form reports the
    // refusal by returning false.
    EXPECT_THROW(source.SetResult(6), InvalidOperationException);
    EXPECT_FALSE(source.TrySetCanceled());
}

// Takes the address of the test's own pointer, so resetting it destroys the source. A shared_ptr
// passed by value would be a second owner and keep it alive.
Task<> ResetsSourceWhenResumed(Task<> task, std::shared_ptr<TaskCompletionSource<>>* holder) {
    co_await task;
    holder->reset();  // drops the source whose SetResult is still running
}

TEST_F(TaskTest, AwaiterMayDropTheSourceThatResumesIt) {
    auto holder = std::make_shared<TaskCompletionSource<>>();
    Task<> waiter = ResetsSourceWhenResumed(holder->GetTask(), &holder);
    // A raw pointer, because holder becomes null during SetResult and a second owner would prevent
    // the destruction under test.
    auto source = holder.get();
    source->SetResult();
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
}

Task<> AwaitsFinished(Task<int> task, Trace trace) {
    trace->push_back("before");
    int value = co_await task;
    trace->push_back("after " + std::to_string(value));
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesAtOnce) {
    auto trace = NewTrace();
    Task<> task = AwaitsFinished(FromResult(3), trace);
    trace->push_back("returned");
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // "after 3" stands before "returned": the await of a finished task did not suspend, so the
    // whole body ran inside the call.
    EXPECT_EQ(*trace, (std::vector<std::string>{"before", "after 3", "returned"}));
}

Task<> SyncThenFrame(std::string name, Trace trace) {
    trace->push_back(name + " sync part");
    co_await NextFrame();
    trace->push_back(name + " resumed");
}

TEST_F(TaskTest, HotTasksRunTheirSynchronousPartsInCallOrder) {
    auto trace = NewTrace();
    Task<> one = SyncThenFrame("one", trace);
    Task<> two = SyncThenFrame("two", trace);
    Task<> three = SyncThenFrame("three", trace);
    EXPECT_EQ(*trace, (std::vector<std::string>{"one sync part", "two sync part", "three sync part"}));
    EXPECT_FALSE(one.IsCompleted());
    Step();
    // Three synchronous entries plus three resumes. Entries 3 and 5 show that the tasks resume in
    // the order in which they began to wait.
    EXPECT_EQ(trace->size(), 6u);
    EXPECT_EQ((*trace)[3], "one resumed");
    EXPECT_EQ((*trace)[5], "three resumed");
    EXPECT_TRUE(three.IsCompletedSuccessfully());
}

// Each level adds 1 to the one below: Sum(2) is 0 + 1 + 1. The calls nest to the full depth before
// any task is returned, so each inner task is already finished when it is awaited.
Task<int> Sum(int depth) {
    if (depth == 0) co_return 0;
    Task<int> inner = Sum(depth - 1);
    int below = co_await inner;
    co_return below + 1;
}

Task<int> AddOne(Task<int> previous) {
    int value = co_await previous;
    co_return value + 1;
}

// Awaits one finished task after another in a single frame; if each await left something on the
// stack, a large count would exhaust it.
Task<int> ManyFinishedAwaits(int count) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
        Task<int> one = FromResult(1);
        total += co_await one;
    }
    co_return total;
}

TEST_F(TaskTest, LongChainsDoNotGrowTheStack) {
    // Already finished all the way down: each await continues at once.
    Task<int> finished = Sum(2000);
    EXPECT_EQ(finished.Result(), 2000);
    EXPECT_EQ(ManyFinishedAwaits(200000).Result(), 200000);

    // A long chain of tasks each awaiting the one before, parked on one source,
    // unwinds by symmetric transfer when it finishes.
    TaskCompletionSource<int> source;
    Task<int> parked = source.GetTask();
    // Each new task holds the one before it as a parameter, so the last one alone keeps the whole
    // chain alive.
    for (int i = 0; i < 100000; ++i) parked = AddOne(parked);
    EXPECT_FALSE(parked.IsCompleted());
    // The 1 set here passes through 100000 additions and arrives as 100001. Resuming each awaiter
    // by a nested call would put the whole chain on the stack.
    source.SetResult(1);
    ASSERT_TRUE(parked.IsCompleted());
    EXPECT_EQ(parked.Result(), 100001);
}

// An awaitable of another module that resumes its waiter with a plain resume().
struct ForeignEvent {
    // Set when a coroutine suspends on the event; the test resumes through it by hand.
    std::coroutine_handle<> waiting;
    // Answering false makes the awaiting coroutine suspend, so the handle gets stored.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiting = handle; }
    void await_resume() const noexcept {}
};

Task<> AwaitsForeign(ForeignEvent* event) {
    // Awaiting through a reference uses the test's own object, so the handle lands where the test
    // can reach it.
    ForeignEvent& named = *event;
    co_await named;
}

Task<> AwaitsTask(Task<> task, Trace trace) {
    co_await task;
    trace->push_back("outer resumed");
}

TEST_F(TaskTest, ATaskResumedByAForeignAwaitableStillResumesItsWaitersInsideThatCall) {
    ForeignEvent event;
    auto trace = NewTrace();
    Task<> inner = AwaitsForeign(&event);
    Task<> outer = AwaitsTask(inner, trace);
    // Ends the inner task outside the engine's own resuming code. Its awaiter still has to run
    // before this call returns, or the two trace entries would be swapped.
    event.waiting.resume();
    trace->push_back("resume returned");
    EXPECT_EQ(*trace, (std::vector<std::string>{"outer resumed", "resume returned"}));
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ResultOfARunningTaskIsAnError) {
    TaskCompletionSource<std::string> source;
    Task<std::string> task = source.GetTask();
    // Result() does not wait for a value; asking before the task is finished throws.
    EXPECT_THROW(static_cast<void>(task.Result()), InvalidOperationException);
    source.SetResult("done");
    EXPECT_EQ(task.Result(), "done");
    Task<> untyped = task;  // the same state, seen as a Task<>
    EXPECT_TRUE(untyped.IsCompletedSuccessfully());
}

Task<> FailsLater(Trace trace) {
    co_await NextFrame();
    trace->push_back("failing");
    // Thrown after the frame wait, so the task is still running when it is handed to FireAndForget
    // or Discard.
    throw std::runtime_error("late failure");
}

Task<> FailsNow() {
    throw std::runtime_error("early failure");
    // Not reached; it makes the function a coroutine, so the failure is stored in the task and not
    // thrown at the call.
    co_return;
}

TEST_F(TaskTest, FireAndForgetLogsAFailureOnceAndDiscardNever) {
    Testing::LogCapture log;
    auto trace = NewTrace();
    FireAndForget(FailsLater(trace));
    // Already failed when handed over, so it is logged at once, ahead of the task passed first,
    // which fails only in the next frame.
    FireAndForget(FailsNow());
    Discard(FailsLater(trace));
    Discard(FailsNow());
    EXPECT_EQ(log.Conditions(LogType::Exception), std::vector<std::string>{"Exception: early failure"});
    Step();
    // Both late tasks ran to their throw, yet only the one given to FireAndForget adds a log
    // entry; the discarded one fails silently.
    EXPECT_EQ(trace->size(), 2u);
    EXPECT_EQ(log.Conditions(LogType::Exception),
              (std::vector<std::string>{"Exception: early failure", "Exception: late failure"}));
    // Later frames must not report the same two failures again.
    Step(3);
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(TaskTest, FireAndForgetOfASuccessLogsNothing) {
    Testing::LogCapture log;
    FireAndForget(CompletedTask());
    TaskCompletionSource<int> source;
    // Covers the second path: the first task was finished when handed over, this one succeeds only
    // afterwards.
    FireAndForget(source.GetTask());
    source.SetResult(1);
    EXPECT_TRUE(log.empty());
}

// ---- Memory of member coroutines ----

class Holder : public Shared {
public:
    explicit Holder(std::shared_ptr<int> destroyed) : destroyed_(std::move(destroyed)) {}
    // Counts destructions, so the test sees both that the object went and that it went only once.
    ~Holder() override { ++*destroyed_; }

    Task<int> WaitAndRead(Task<> gate) {
        co_await gate;
        co_return value;  // reads a member after the last outside owner let go
    }
    // A const member must keep its object alive in the same way as a non-const one.
    Task<int> ConstRead() const {
        co_await NextFrame();
        co_return value;
    }

    int value = 42;

private:
    std::shared_ptr<int> destroyed_;
};

TEST_F(TaskTest, MemberCoroutineKeepsItsObjectUntilItEnds) {
    auto destroyed = std::make_shared<int>(0);
    TaskCompletionSource<> gate;
    auto holder = std::make_shared<Holder>(destroyed);
    Task<int> task = holder->WaitAndRead(gate.GetTask());
    Task<int> constTask = holder->ConstRead();
    // Drops the last owner outside the coroutines. From here on the two suspended frames keep the
    // object alive.
    holder.reset();
    EXPECT_EQ(*destroyed, 0);
    // Ends WaitAndRead inside this call. ConstRead still waits for its frame, so the object goes
    // only with the Step below.
    gate.SetResult();
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(*destroyed, 0);  // the const member still runs
    Step();
    EXPECT_EQ(constTask.Result(), 42);
    EXPECT_EQ(*destroyed, 1);
}

TEST_F(TaskTest, MemberCoroutineOnAnUnownedObjectThrowsAtTheCall) {
    auto destroyed = std::make_shared<int>(0);
    // Lives on the stack without a shared_ptr, so a member coroutine has no ownership to share.
    Holder local(destroyed);
    TaskCompletionSource<> gate;
    // The exception leaves at the call itself and is not stored in a task. The frame count of 0
    // shows that nothing of the failed start remains.
    EXPECT_THROW(Discard(local.WaitAndRead(gate.GetTask())), std::bad_weak_ptr);
    EXPECT_EQ(Async::LiveFrameCount(), 0);
}

} // namespace
