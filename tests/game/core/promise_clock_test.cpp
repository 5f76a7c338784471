/*
 * Checks waits that are settled by a clock object as frames pass, and small helpers that turn
 * plain calls into promises. The tests drive time by hand with Step, so a wait stays pending until
 * the test lets enough frames go by. The static calls share one clock, which is made on first use
 * and again after it has been destroyed; waits that hung on the old one are lost. The helpers need
 * no clock: they run their action and hand back a promise that is already resolved, which lets
 * them serve as steps in a sequence.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/promise/Promise.h"
#include "game/core/PromiseClock.h"
#include "game/core/PromiseHelpers.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using DM::PromiseClock;
using DM::PromiseHelpers;
using Engine::PromiseState;

namespace {

class PromiseClockTest : public Testing::EngineTest {
protected:
    // Counts by type, not by object name, so a surplus clock would show up whatever its object is
    // called.
    static int ClockCount() { return static_cast<int>(Engine::Object::FindObjectsOfType<PromiseClock>(true).size()); }
};

// Even a wait of zero seconds is not settled inside the call. Code that chains on it can rely on
// at least one frame in between.
TEST_F(PromiseClockTest, OneFrameAndZeroSecondWaitsResolveInTheNextFrame) {
    auto frame = PromiseClock::WaitOneFrame();
    auto zero = PromiseClock::Wait(0.0f);
    EXPECT_EQ(frame->CurState(), PromiseState::Pending);
    EXPECT_EQ(zero->CurState(), PromiseState::Pending);
    Step();
    EXPECT_EQ(frame->CurState(), PromiseState::Resolved);
    EXPECT_EQ(zero->CurState(), PromiseState::Resolved);
}

TEST_F(PromiseClockTest, ASecondsWaitCountsScaledTime) {
    Step();
    // A step is a sixtieth of a second, so 0.25 s takes 15 frames: after 14 about 0.233 s have
    // passed and the promise is still pending, and the fifteenth settles it.
    auto wait = PromiseClock::Wait(0.25f);
    Step(14);
    EXPECT_EQ(wait->CurState(), PromiseState::Pending);
    Step();
    EXPECT_EQ(wait->CurState(), PromiseState::Resolved);
}

// A condition that already holds gives a resolved promise without a frame. Otherwise the first
// test happens in the call and one more follows per frame: 1 + 2 = 3 tests after two steps.
TEST_F(PromiseClockTest, WaitUntilTestsAtOnceThenOnceAFrame) {
    EXPECT_EQ(PromiseClock::WaitUntil([] { return true; })->CurState(), PromiseState::Resolved);

    bool open = false;
    int tests = 0;
    auto wait = PromiseClock::WaitUntil([&] {
        ++tests;
        return open;
    });
    EXPECT_EQ(tests, 1);
    Step(2);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(wait->CurState(), PromiseState::Pending);
    open = true;
    Step();
    EXPECT_EQ(wait->CurState(), PromiseState::Resolved);
}

// An exception from the condition goes to the log and does not reject the promise. Whoever waits
// on it hears nothing, neither success nor failure.
TEST_F(PromiseClockTest, AFailingConditionLeavesItsPromisePending) {
    Testing::LogCapture log;
    auto wait = PromiseClock::WaitUntil([]() -> bool { throw Engine::InvalidOperationException("no map"); });
    Step(2);
    EXPECT_EQ(wait->CurState(), PromiseState::Pending);
    EXPECT_TRUE(log.Contains("no map"));
}

// No clock exists until one is asked for. After that the waits and I() share the same object,
// which the count and the pointer comparison both show.
TEST_F(PromiseClockTest, TheFirstUseMakesOnePersistentClockAndLaterUsesReuseIt) {
    EXPECT_EQ(ClockCount(), 0);
    auto first = PromiseClock::I();
    auto a = PromiseClock::WaitOneFrame();
    auto b = PromiseClock::Wait(1.0f);
    EXPECT_EQ(ClockCount(), 1);
    EXPECT_EQ(PromiseClock::I().get(), first.get());
    EXPECT_EQ(first->gameObject()->name(), Engine::String(PromiseClock::objectName));
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
}

TEST_F(PromiseClockTest, ADestroyedClockIsMadeAgainAndItsWaitsStayPending) {
    auto stranded = PromiseClock::WaitOneFrame();
    auto old = PromiseClock::I();
    // Destroyed immediately, so the clock is gone before its next frame could resolve the wait.
    // The new clock does not take over old waits: the stranded promise stays pending, while a
    // fresh wait resolves as usual.
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(old->gameObject()));
    Step(2);
    EXPECT_EQ(stranded->CurState(), PromiseState::Pending);
    auto fresh = PromiseClock::WaitOneFrame();
    EXPECT_EQ(ClockCount(), 1);
    Step();
    EXPECT_EQ(fresh->CurState(), PromiseState::Resolved);
}

TEST_F(PromiseClockTest, ResolvePromiseRunsWhilePendingAndSettlesNothing) {
    auto promise = std::make_shared<Engine::Promise<>>();
    auto clock = PromiseClock::I();
    // Despite its name the coroutine does not resolve the promise. It keeps running while the
    // promise is pending and ends in the frame after someone else has settled it.
    auto handle = clock->StartCoroutine(PromiseClock::ResolvePromise(promise));
    Step(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(promise->CurState(), PromiseState::Pending);
    promise->Resolve();
    Step();
    EXPECT_FALSE(handle.IsRunning());

    Testing::LogCapture log;
    // Without a promise there is nothing to watch: the coroutine ends within the start call and
    // logs one error.
    auto none = clock->StartCoroutine(PromiseClock::ResolvePromise(nullptr));
    EXPECT_FALSE(none.IsRunning());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

class PromiseHelpersTest : public Testing::EngineTest {};

TEST_F(PromiseHelpersTest, InvokeRunsTheActionWhenGivenAndReturnsAResolvedPromise) {
    // An empty function is skipped rather than called, so an optional action needs no check by the
    // caller. The same holds for the form with an argument below.
    EXPECT_EQ(PromiseHelpers::Invoke(std::function<void()>())->CurState(), PromiseState::Resolved);
    int runs = 0;
    EXPECT_EQ(PromiseHelpers::Invoke([&] { ++runs; })->CurState(), PromiseState::Resolved);
    EXPECT_EQ(runs, 1);
    int got = 0;
    EXPECT_EQ(PromiseHelpers::Invoke<int>([&](int v) { got = v; }, 7)->CurState(), PromiseState::Resolved);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(PromiseHelpers::Invoke<int>(std::function<void(int)>(), 7)->CurState(), PromiseState::Resolved);
}

// The entry keeps the object it was logged for, compared here by pointer, along with the plain
// text.
TEST_F(PromiseHelpersTest, LogWritesAnInformationLineWithItsContext) {
    auto holder = Engine::GameObject::New("Cell");
    Testing::LogCapture log;
    auto done = PromiseHelpers::Log("fog lifted", holder.get());
    EXPECT_EQ(done->CurState(), PromiseState::Resolved);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.entries()[0].type, Engine::LogType::Log);
    EXPECT_EQ(log.entries()[0].condition, Engine::String("fog lifted"));
    EXPECT_EQ(log.entries()[0].context, holder.get());
}

TEST_F(PromiseHelpersTest, IsPendingReadsTheStateAndRejectsNoPromise) {
    auto promise = std::make_shared<Engine::Promise<>>();
    EXPECT_TRUE(PromiseHelpers::IsPending(promise));
    promise->Resolve();
    EXPECT_FALSE(PromiseHelpers::IsPending(promise));
    // Rejected counts as settled, just like resolved. A missing promise also reads as not pending,
    // but with an error in the log so that the mistake can be seen.
    EXPECT_FALSE(PromiseHelpers::IsPending(Engine::Promise<>::Rejected(Engine::ArgumentException("x"))));
    Testing::LogCapture log;
    EXPECT_FALSE(PromiseHelpers::IsPending(nullptr));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

TEST_F(PromiseHelpersTest, ANewSequenceIsEmptyAndRunsStepsInOrder) {
    auto steps = PromiseHelpers::GetNewSequence();
    EXPECT_TRUE(steps.empty());
    std::vector<int> order;
    // A step is a function that returns a promise, so its action runs when the sequence reaches it
    // and not when it is queued. Both steps resolve at once, hence the whole sequence is done
    // within the call.
    steps.push_back([&] { return PromiseHelpers::Invoke([&] { order.push_back(1); }); });
    steps.push_back([&] { return PromiseHelpers::Invoke([&] { order.push_back(2); }); });
    EXPECT_EQ(Engine::Promise<>::Sequence(steps)->CurState(), PromiseState::Resolved);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

} // namespace
