// Cost of a seeded rhomb tiling as the soft outline grows: every placed rhomb
// is tested against the rhombs already placed near it, so the cost per rhomb
// should stay flat from a few dozen rhombs to several hundred. The "rhombs"
// counter shows how many rhombs the run produced.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "game/battle/beast/ScalePattern_PenroseP3.h"

namespace {

using Engine::Vector2;

void BM_PenroseTilingBySize(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        const float half = static_cast<float>(state.range(0));
        auto object = Engine::GameObject::New("Generator");
        auto generator = object->AddComponent<DM::ScalePatternGenerator>();
        auto outline = object->AddComponent<Engine::PolygonCollider2D>();
        outline->points(std::vector<Vector2>{Vector2(-half, -half), Vector2(half, -half), Vector2(half, half),
                                             Vector2(-half, half)});
        generator->softOutline = outline;
        generator->p3SideScale = 50.0f;
        int64_t rhombs = 0;
        for (auto _ : state) {
            Engine::Random::InitState(1);
            DM::ScalePattern_PenroseP3 pattern;
            auto outlines = pattern.GenerateOutlines(*generator);
            rhombs = outlines.Count();
            benchmark::DoNotOptimize(outlines);
        }
        state.counters["rhombs"] = static_cast<double>(rhombs);
        state.counters["per rhomb"] = benchmark::Counter(static_cast<double>(rhombs) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_PenroseTilingBySize)->Arg(150)->Arg(300)->Arg(450);

} // namespace
