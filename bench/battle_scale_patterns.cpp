// Costs of the scale pattern tool: a hex flood that fills its 500-cell limit,
// and a seeded rhomb tiling of a square soft outline (the "rhombs" counter
// shows how many rhombs the run produced).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "game/battle/beast/ScalePattern_Hex.h"
#include "game/battle/beast/ScalePattern_PenroseP3.h"

namespace {

using Engine::Vector2;

// Holds a generator whose soft outline is a square centred on the origin with sides of twice
// halfSize: 150 gives 300 x 300. Play begins before the objects are made and ends with the struct,
// so each benchmark builds one outside its timed loop.
struct Setup {
    explicit Setup(float halfSize) {
        Engine::PlayerLoop::BeginPlay();
        auto object = Engine::GameObject::New("Generator");
        generator = object->AddComponent<DM::ScalePatternGenerator>();
        auto outline = object->AddComponent<Engine::PolygonCollider2D>();
        outline->points(std::vector<Vector2>{Vector2(-halfSize, -halfSize), Vector2(halfSize, -halfSize),
                                             Vector2(halfSize, halfSize), Vector2(-halfSize, halfSize)});
        generator->softOutline = outline;
    }
    ~Setup() { Engine::PlayerLoop::StopPlay(); }
    Engine::Ref<DM::ScalePatternGenerator> generator;
};

void BM_HexFlood500(benchmark::State& state) {
    // A square 10,000 wide leaves the flood room to reach its cell limit before the outline stops
    // it; the cells counter shows whether it did.
    Setup setup(5000.0f);
    int64_t cells = 0;
    for (auto _ : state) {
        DM::ScalePattern_Hex hex;
        auto outlines = hex.GenerateOutlines(*setup.generator);
        cells = outlines.Count();
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_HexFlood500);

void BM_PenroseTiling(benchmark::State& state) {
    Setup setup(150.0f);
    // The benchmark argument is the side scale, so the two runs tile the same square with
    // different values.
    setup.generator->p3SideScale = static_cast<float>(state.range(0));
    int64_t rhombs = 0;
    for (auto _ : state) {
        // Reseeding inside the loop gives each iteration the same random sequence, so the
        // iterations do equal work and the last rhomb count stands for them all.
        Engine::Random::InitState(1);
        DM::ScalePattern_PenroseP3 pattern;
        auto outlines = pattern.GenerateOutlines(*setup.generator);
        rhombs = outlines.Count();
        benchmark::DoNotOptimize(outlines);
    }
    state.counters["rhombs"] = static_cast<double>(rhombs);
}
BENCHMARK(BM_PenroseTiling)->Arg(100)->Arg(70);

} // namespace
