// The in-game log's cost per GUI event: one recorded OnGUI pass over a long
// list of entries (every entry is laid out on every pass).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/ui/GUIRecorder.h"
#include "game/dialogue/InGameLogView.h"

namespace {

void BM_InGameLogOnGUIPass(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        auto view = Engine::GameObject::New("Log")->AddComponent<DM::InGameLogView>();
        const Engine::LogType types[] = {Engine::LogType::Log, Engine::LogType::Warning, Engine::LogType::Error};
        for (int64_t i = 0; i < state.range(0); ++i) {
            view->OnLogMessageReceived("Message number " + std::to_string(i), "at Somewhere()", types[i % 3]);
            if (i % 10 == 0) view->entries[static_cast<int32_t>(i)]->expanded = true;
        }
        for (auto _ : state) {
            Engine::GUIRecorder::RunPass();
            benchmark::DoNotOptimize(Engine::GUIRecorder::records().size());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    Engine::GUIRecorder::Clear();
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_InGameLogOnGUIPass)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
