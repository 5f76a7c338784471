// Costs of the asynchronous runtime: awaiting a finished task, calling and
// awaiting a task that finishes at once, and a one-frame wait (Task and engine
// coroutine), with frames driven by hand (steps 1, 5 and 12).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/CoroutineRun.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

void Frame() {
    Time::Advance();
    Async::RunStep();
    Time::IncrementFrameCount();
}

// The await alone: a running coroutine awaits a finished task once per iteration.
Task<> AwaitFinishedLoop(benchmark::State* state, Task<int> finished) {
    for (auto _ : *state) {
        int value = co_await finished;
        benchmark::DoNotOptimize(value);
    }
}

void BM_AwaitFinishedTask(benchmark::State& state) {
    Task<int> finished = FromResult(1);
    Task<> loop = AwaitFinishedLoop(&state, finished);
    benchmark::DoNotOptimize(loop.IsCompleted());
}
BENCHMARK(BM_AwaitFinishedTask);

Task<int> ReturnsAtOnce(int value) { co_return value + 1; }

// A whole hot call: frame and state created, body run, result awaited.
Task<> CallAndAwaitLoop(benchmark::State* state) {
    int total = 0;
    for (auto _ : *state) {
        Task<int> task = ReturnsAtOnce(total);
        total = co_await task;
    }
    benchmark::DoNotOptimize(total);
}

void BM_CallAndAwaitFinishingTask(benchmark::State& state) {
    Task<> loop = CallAndAwaitLoop(&state);
    benchmark::DoNotOptimize(loop.IsCompleted());
}
BENCHMARK(BM_CallAndAwaitFinishingTask);

Task<> WaitFrames(std::shared_ptr<bool> stop) {
    while (!*stop) co_await NextFrame();
}

// One frame in which `waiters` tasks each resume from a one-frame wait and wait again.
void BM_OneFrameWaitTask(benchmark::State& state) {
    Time::Reset();
    auto stop = std::make_shared<bool>(false);
    std::vector<Task<>> tasks;
    for (int64_t i = 0; i < state.range(0); ++i) tasks.push_back(WaitFrames(stop));
    for (auto _ : state) Frame();
    *stop = true;
    Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Async::Halt();
}
BENCHMARK(BM_OneFrameWaitTask)->Arg(1)->Arg(1000);

Coroutine YieldFrames() {
    for (;;) co_yield nullptr;
}

// The same with engine coroutines yielding nullptr.
void BM_OneFrameWaitCoroutine(benchmark::State& state) {
    Time::Reset();
    int owner = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        Async::Detail::CoroutineRun::Start(&owner, nullptr, nullptr, YieldFrames());
    for (auto _ : state) Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Async::Halt();
}
BENCHMARK(BM_OneFrameWaitCoroutine)->Arg(1)->Arg(1000);

} // namespace
