// The engine coroutine runtime, driven directly (owner keys without the object
// model); CoroutineBehaviourTest covers MonoBehaviour's members.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Coroutine.h"
#include "engine/async/CoroutineRun.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"

using namespace Engine;
using Async::Detail::CoroutineRun;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

// The trace is shared because coroutines take it by value: the copy in the frame keeps the vector
// alive however long the frame lasts.
Trace NewTrace() { return std::make_shared<std::vector<std::string>>(); }

class CoroutineTest : public Testing::EngineTest {
protected:
    // The owner is only a key for stopping coroutines, so the fixture's own address serves tests
    // that don't care which one it is. The third argument is the log context, left null here.
    CoroutineHandle Start(Coroutine routine, const void* owner = nullptr) {
        return CoroutineRun::Start(owner ? owner : this, nullptr, nullptr, std::move(routine));
    }
};

Coroutine Steps(Trace trace) {
    trace->push_back("first step");
    co_yield nullptr;
    trace->push_back("frame " + std::to_string(Time::frameCount()));
    co_yield WaitForSeconds(0.25f);
    trace->push_back("after 0.25 s, frame " + std::to_string(Time::frameCount()));
}

// Frames count from 0, so the two steps before the start use up frames 0 and 1 and the first
// resume falls in frame 2.
TEST_F(CoroutineTest, FirstStepRunsInsideStartThenOneYieldPerFrame) {
    auto trace = NewTrace();
    Step(2);
    CoroutineHandle handle = Start(Steps(trace));
    EXPECT_EQ(*trace, std::vector<std::string>{"first step"});
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(trace->back(), "frame 2");
    // Frames 3 to 16 pass without a resume. The wait began in frame 2 and ends in frame 17: 15
    // frames for 0.25 s, which fits a step of 1/60 s.
    Step(14);
    EXPECT_EQ(trace->size(), 2u);
    Step();
    EXPECT_EQ(trace->back(), "after 0.25 s, frame 17");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Async::LiveFrameCount(), 0);
}

Coroutine Inner(Trace trace) {
    trace->push_back("inner starts");
    co_yield nullptr;
    trace->push_back("inner ends @" + std::to_string(Time::frameCount()));
}

Coroutine Outer(Trace trace) {
    trace->push_back("outer starts");
    // Yielding a Coroutine runs it nested: its first step happens inside this yield, and this body
    // goes on in the same step in which the inner one ends.
    co_yield Inner(trace);
    trace->push_back("outer goes on @" + std::to_string(Time::frameCount()));
    co_yield Inner(trace);
    trace->push_back("outer ends");
}

TEST_F(CoroutineTest, AYieldedCoroutineRunsAtOnceAndItsCallerGoesOnWhenItEnds) {
    auto trace = NewTrace();
    CoroutineHandle handle = Start(Outer(trace));
    EXPECT_EQ(*trace, (std::vector<std::string>{"outer starts", "inner starts"}));
    Step();
    // One step covers three entries: the first Inner ends, Outer goes on, and the second Inner
    // starts, all in frame 0. No frame is lost between nested coroutines.
    EXPECT_EQ(*trace, (std::vector<std::string>{"outer starts", "inner starts", "inner ends @0", "outer goes on @0",
                                               "inner starts"}));
    Step();
    EXPECT_EQ(trace->back(), "outer ends");
    EXPECT_FALSE(handle.IsRunning());
}

Coroutine WaitsFor(CoroutineHandle other, Trace trace) {
    co_yield other;
    trace->push_back("other is over @" + std::to_string(Time::frameCount()));
}

Coroutine Frames3() {
    // The first yield is reached inside Start, so the loop ends at the third resume, in frame 2.
    for (int i = 0; i < 3; ++i) co_yield nullptr;
}

TEST_F(CoroutineTest, YieldingAHandleWaitsUntilThatCoroutineIsOver) {
    auto trace = NewTrace();
    CoroutineHandle worker = Start(Frames3());
    // The waiter looks at the worker once a frame. In frame 2 it looks before the worker has
    // ended, so it goes on only in frame 3.
    CoroutineHandle waiter = Start(WaitsFor(worker, trace));
    Step(3);  // the worker ends in the third frame's step, after the waiter's test
    EXPECT_TRUE(trace->empty());
    Step();
    EXPECT_EQ(*trace, std::vector<std::string>{"other is over @3"});
    CoroutineHandle late = Start(WaitsFor(worker, trace));  // already over: at once
    EXPECT_EQ(trace->size(), 2u);
    EXPECT_FALSE(late.IsRunning());
}

Coroutine Forever(Trace trace, std::string name) {
    for (;;) {
        trace->push_back(name);
        co_yield nullptr;
    }
}

Coroutine StopsItself(Trace trace, const void* owner) {
    trace->push_back("before stop");
    // Reached inside Start, before the caller has a handle, so a coroutine must already be
    // registered under its owner when its first step runs. Otherwise this call would miss the
    // coroutine it is made from.
    CoroutineRun::StopAllOf(owner);
    trace->push_back("runs on to its yield");
    co_yield nullptr;
    trace->push_back("never");
}

TEST_F(CoroutineTest, StoppingByOwnerAndFromInside) {
    auto trace = NewTrace();
    // The integers only supply two distinct addresses to use as owner keys.
    int ownerA = 0;
    int ownerB = 0;
    CoroutineHandle a1 = Start(Forever(trace, "a1"), &ownerA);
    CoroutineHandle b = Start(Forever(trace, "b"), &ownerB);
    CoroutineHandle a2 = Start(Forever(trace, "a2"), &ownerA);
    // Handles compare by the coroutine they stand for; the same function started twice for the
    // same owner still gives two different ones.
    EXPECT_FALSE(a1 == a2);
    EXPECT_TRUE(a1 == a1);

    CoroutineRun::Stop(a2, &ownerB);  // not ownerB's coroutine: nothing happens
    EXPECT_TRUE(a2.IsRunning());
    CoroutineRun::StopAllOf(&ownerA);
    EXPECT_FALSE(a1.IsRunning());
    EXPECT_FALSE(a2.IsRunning());
    trace->clear();
    Step();
    EXPECT_EQ(*trace, std::vector<std::string>{"b"});

    trace->clear();
    // The new coroutine shares ownerB with b, so the one StopAllOf call inside it ends both.
    CoroutineHandle self = Start(StopsItself(trace, &ownerB), &ownerB);
    EXPECT_EQ(*trace, (std::vector<std::string>{"before stop", "runs on to its yield"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    // The trace keeps its two entries: neither b nor the rest of StopsItself runs again.
    Step(2);
    EXPECT_EQ(trace->size(), 2u);
}

// Lives as a local in a coroutine frame, so the count tells whether that frame's locals still
// exist: 1 while the coroutine is suspended, 0 once its frame has been destroyed.
struct Counted {
    std::shared_ptr<int> count;
    explicit Counted(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
    ~Counted() { --*count; }
};

Coroutine HoldsALocal(std::shared_ptr<int> alive) {
    Counted local(alive);
    // The condition does not come true, so only a stop or a halt can end this coroutine.
    co_yield WaitUntil([] { return false; });
}

TEST_F(CoroutineTest, StoppedCoroutinesAreNeverResumedAndFreeTheirFrames) {
    auto alive = std::make_shared<int>(0);
    CoroutineHandle handle = Start(HoldsALocal(alive));
    EXPECT_EQ(*alive, 1);
    EXPECT_EQ(Async::LiveFrameCount(), 1);
    // The frame goes during this call and not at the next step: both counts are 0 before any frame
    // has passed.
    CoroutineRun::Stop(handle, this);
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(Async::LiveFrameCount(), 0);
    Step(2);

    CoroutineHandle halted = Start(HoldsALocal(alive));
    // Not started, so its body has not built a Counted. Two frames are live here, but the count is
    // only 1.
    Coroutine neverStarted = HoldsALocal(alive);
    EXPECT_EQ(Async::LiveFrameCount(), 2);
    Async::Halt();
    EXPECT_EQ(*alive, 0);
    EXPECT_FALSE(halted.IsRunning());
    EXPECT_EQ(Async::LiveFrameCount(), 1);  // the unstarted one belongs to its Coroutine object
}

// Fails at its second step, when the outer coroutine is already suspended on it.
Coroutine FailsInner() {
    co_yield nullptr;
    throw std::runtime_error("inner failure");
}

// The inner failure ends this coroutine as well, so the line after the yield is not reached.
Coroutine FailsThroughNested(Trace trace) {
    co_yield FailsInner();
    trace->push_back("never");
}

TEST_F(CoroutineTest, AnExceptionEndsTheWholeCoroutineAndIsLogged) {
    Testing::LogCapture log;
    auto trace = NewTrace();
    int context = 0;
    // Calls the runtime directly because the fixture's Start passes no context. The test only
    // compares the address with the one in the log entry.
    CoroutineHandle handle = CoroutineRun::Start(this, nullptr, reinterpret_cast<const Object*>(&context),
                                                 FailsThroughNested(trace));
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(log.Conditions(LogType::Exception), std::vector<std::string>{"Exception: inner failure"});
    EXPECT_EQ(log.entries()[0].context, reinterpret_cast<const Object*>(&context));
    EXPECT_TRUE(trace->empty());
    EXPECT_EQ(Async::LiveFrameCount(), 0);
}

Coroutine CatchesCancellation(CancellationToken token, Trace trace) {
    try {
        // Cancelling the token makes this yield throw when the coroutine is next resumed, long
        // before the 5 s are over.
        co_yield WaitForSeconds(5.0f, token);
        trace->push_back("waited");
    } catch (const OperationCanceledException&) {
        trace->push_back("cancelled @" + std::to_string(Time::frameCount()));
    }
    // Stands outside the try block, so the predicate's exception escapes the body and ends the
    // coroutine.
    co_yield WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
}

TEST_F(CoroutineTest, FailuresOfAWaitAreThrownAtTheYield) {
    Testing::LogCapture log;
    auto trace = NewTrace();
    CancellationTokenSource source;
    CoroutineHandle handle = Start(CatchesCancellation(source.Token(), trace));
    Step();
    // Frame 0 has passed, so the cancellation is seen in frame 1. The predicate is tested in that
    // same step, which is why one Step brings both the trace entry and the logged failure.
    source.Cancel();
    Step();
    EXPECT_EQ(*trace, std::vector<std::string>{"cancelled @1"});
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Conditions(LogType::Exception), std::vector<std::string>{"Exception: bad predicate"});
}

// The destructor sets a flag that the test owns, so the moment of destruction can be seen after
// the object is gone.
class Blinker : public Shared {
public:
    explicit Blinker(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
    ~Blinker() override { *destroyed_ = true; }

    Coroutine Blink() {
        for (int i = 0; i < 3; ++i) {
            ++blinks;
            co_yield nullptr;
        }
    }

    int blinks = 0;

private:
    std::shared_ptr<bool> destroyed_;
};

TEST_F(CoroutineTest, AMemberCoroutineKeepsItsObjectUntilItEnds) {
    auto destroyed = std::make_shared<bool>(false);
    auto blinker = std::make_shared<Blinker>(destroyed);
    // A raw pointer adds no owner, so after the reset only the coroutine can be keeping the object
    // alive while blinks is read.
    Blinker* raw = blinker.get();
    CoroutineHandle handle = Start(blinker->Blink());
    blinker.reset();
    // 1 blink from the start plus 2 steps gives 3. The third step leaves the loop, ends the
    // coroutine and so releases the object.
    Step(2);
    EXPECT_FALSE(*destroyed);
    EXPECT_EQ(raw->blinks, 3);
    Step();
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineTest, ANullCoroutineCannotStart) {
    // A default-constructed Coroutine holds no routine to run, and Start reports that by throwing
    // instead of returning an empty handle.
    EXPECT_THROW(Start(Coroutine()), NullReferenceException);
}

} // namespace
