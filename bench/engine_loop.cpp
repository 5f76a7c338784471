// The cost of one frame of the player loop with 10,000 updating behaviours
// spread over 1,000 objects.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TypeInfo.h"

namespace {

class Ticker : public Engine::MonoBehaviour {
    ENGINE_TYPE(Ticker, Engine::MonoBehaviour)
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
    void LateUpdate() override { benchmark::DoNotOptimize(ticks); }
};

ENGINE_DEFINE_TYPE(Ticker, "Bench") {}

void BM_FrameWith10000Components(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    for (int o = 0; o < 1000; ++o) {
        auto go = Engine::GameObject::New("Ticker");
        for (int c = 0; c < 10; ++c) go->AddComponent<Ticker>();
    }
    Engine::PlayerLoop::RunFrame();  // the Start pass
    for (auto _ : state) Engine::PlayerLoop::RunFrame();
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

} // namespace
