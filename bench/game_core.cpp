// Costs of the game's event and counter: a sequential and a parallel raise
// over synchronous handlers (the views' case), a raise that prunes nothing,
// and a resource gain whose events each have one synchronous view handler.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"

namespace {

int64_t calls = 0;

void Count(int32_t value) { calls += value; }

std::shared_ptr<DM::AsyncCallback<int32_t>> EventWith(int64_t handlers) {
    auto event = std::make_shared<DM::AsyncCallback<int32_t>>();
    for (int64_t i = 0; i < handlers; ++i) event->Add(DM::AsyncCallback<int32_t>::SyncHandler(&Count));
    return event;
}

void BM_InvokeSyncHandlers(benchmark::State& state) {
    auto event = EventWith(state.range(0));
    for (auto _ : state) {
        Engine::Task<> raised = event->Invoke(1);
        benchmark::DoNotOptimize(raised.IsCompleted());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InvokeSyncHandlers)->Arg(0)->Arg(1)->Arg(8);

void BM_InvokeParallelSyncHandlers(benchmark::State& state) {
    auto event = EventWith(state.range(0));
    for (auto _ : state) {
        Engine::Task<> raised = event->InvokeParallel(1);
        benchmark::DoNotOptimize(raised.IsCompleted());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InvokeParallelSyncHandlers)->Arg(1)->Arg(8);

void View(std::shared_ptr<DM::ResourceChangeRecord> record) { calls += record->changeAmount; }

void BM_ResourceGainWithViews(benchmark::State& state) {
    auto resource = std::make_shared<DM::Resource>(0, -1, false);
    for (auto* event : {&resource->onGain, &resource->onChange, &resource->onGainFromZero})
        (*event)->Add(DM::Resource::ChangeEvent::SyncHandler(&View));
    for (auto _ : state) {
        Engine::Task<bool> gained = resource->Gain(1);
        benchmark::DoNotOptimize(gained.IsCompleted());
    }
}
BENCHMARK(BM_ResourceGainWithViews);

} // namespace
