// Costs of the region map's model: one generation of a size-5 region with a
// few dozen objects, the reachability check from the settlement included, and
// one route across a whole size-5 and size-10 region (the search expands
// every reachable cell whatever the route).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "game/expedition/Beast.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Material.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tower.h"

namespace {

using DM::GenerateObject;
using DM::RegionObjectType;
using Engine::Ref;
using Engine::Vector3Int;

// The region scene as the generator needs it: the controller's prefab table.
class GenerationScene {
public:
    GenerationScene() {
        Engine::PlayerLoop::BeginPlay();
        Engine::Random::InitState(5);
        controller_ = Engine::GameObject::New("RegionScene")->AddComponent<DM::RegionViewController>();
        controller_->objectPrefabs(std::make_shared<DM::RegionViewController::PrefabTable>());
        Add<DM::Expedition::Settlement>(RegionObjectType::Settlement, false, {});
        Add<DM::Expedition::Beast>(RegionObjectType::Beast, false, {{4, RegionObjectType::Settlement}});
        Add<DM::Expedition::CorruptionPool>(RegionObjectType::CorruptionPool, false,
                                            {{3, RegionObjectType::Settlement}, {2, RegionObjectType::CorruptionPool}});
        Add<DM::Expedition::Material>(RegionObjectType::Material, false, {});
        Add<DM::Expedition::Obstacle>(RegionObjectType::Obstacle, true, {{2, RegionObjectType::Settlement}});
        Add<DM::Expedition::Tower>(RegionObjectType::Tower, false, {{3, RegionObjectType::Tower}});
        generator_ = Engine::GameObject::New("Generator")->AddComponent<DM::RegionGenerator>();
        generator_->size = 5;
        generator_->objects = {
            GenerateObject(RegionObjectType::Settlement, 2, 4), GenerateObject(RegionObjectType::Beast, 1, 1),
            GenerateObject(RegionObjectType::CorruptionPool, 3, 5), GenerateObject(RegionObjectType::Tower, 2, 4),
            GenerateObject(RegionObjectType::Obstacle, 8, 12), GenerateObject(RegionObjectType::Material, 10, 15),
        };
    }
    ~GenerationScene() { Engine::PlayerLoop::StopPlay(); }

    std::shared_ptr<DM::Region> Generate() { return generator_->Generate(); }

private:
    template <class T>
    void Add(RegionObjectType type, bool blocksPath, std::vector<DM::SpawnRelationship> relationships) {
        auto asset = Engine::GameObject::NewAsset(Engine::TypeOf<T>().Name(), {&Engine::TypeOf<T>()});
        Ref<T> prefab = asset->template GetComponent<T>();
        prefab->type = type;
        prefab->blocksPath = blocksPath;
        prefab->relationships = std::move(relationships);
        controller_->objectPrefabs()->Add(type, Ref<DM::RegionObject>(prefab));
        assets_.push_back(std::move(asset));
    }

    std::vector<std::shared_ptr<Engine::GameObject>> assets_;
    Ref<DM::RegionViewController> controller_;
    Ref<DM::RegionGenerator> generator_;
};

void BM_GenerateSize5Region(benchmark::State& state) {
    GenerationScene scene;
    int64_t objects = 0;
    for (auto _ : state) {
        std::shared_ptr<DM::Region> region = scene.Generate();
        state.PauseTiming();
        for (const auto& cell : region->allCells()) {
            if (DM::RegionObject* obj = cell->regionObject().get()) {
                ++objects;
                Engine::Object::Destroy(Ref<Engine::Object>(obj->gameObject()));
            }
        }
        region.reset();
        Engine::PlayerLoop::RunFrame();
        state.ResumeTiming();
    }
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateSize5Region)->Unit(benchmark::kMillisecond);

void BM_PathAcrossRegion(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    auto region = std::make_shared<DM::Region>(size);
    auto from = region->GetCell(Vector3Int(-size, size, 0));
    auto to = region->GetCell(Vector3Int(size, -size, 0));
    for (auto _ : state) {
        auto route = region->GetPath(from, to);
        benchmark::DoNotOptimize(route);
    }
    state.SetItemsProcessed(state.iterations() * region->allCells().Count());
}
BENCHMARK(BM_PathAcrossRegion)->Arg(5)->Arg(10);

} // namespace
