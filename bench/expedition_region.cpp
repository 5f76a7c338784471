// Costs of the region map's model: one generation of a region of 91, 331 and
// 721 cells (sizes 5, 10 and 15) with the size-5 region's few dozen objects,
// the reachability check from the settlement included; the reachability check
// alone on those regions, with the first whole-board version (one full search
// per cell) as the baseline; one route across a whole region, with the first
// search (whole open set scanned at every pick, no stop at the target) as the
// baseline; and one whole set-up of the authored forest region scene, freshly
// loaded (prefab loads, generation, clue, buffs, views, the avatar placed and
// its first reactions resolved).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/expedition/Beast.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Material.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tower.h"
#include "game/state/GlobalGameData.h"
#include "support/expedition/RegionRouteReference.h"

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
        Resize(5);
    }
    // The size-5 rules on a board of any size: a larger board gets the same
    // objects, so the cost follows the cells (placement tests every cell for
    // each copy, the reachability check walks the board once).
    void Resize(int32_t size) {
        generator_->size = size;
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

void DestroyObjects(const DM::Region& region) {
    for (const auto& cell : region.allCells()) {
        if (DM::RegionObject* obj = cell->regionObject().get()) Engine::Object::Destroy(Ref<Engine::Object>(obj->gameObject()));
    }
}

// The argument is the region's size: 5, 10, 15 (91, 331, 721 cells).
void BM_GenerateRegion(benchmark::State& state) {
    GenerationScene scene;
    scene.Resize(static_cast<int32_t>(state.range(0)));
    int64_t objects = 0;
    int64_t cells = 0;
    for (auto _ : state) {
        std::shared_ptr<DM::Region> region = scene.Generate();
        state.PauseTiming();
        for (const auto& cell : region->allCells()) objects += cell->regionObject() ? 1 : 0;
        cells = region->allCells().Count();
        DestroyObjects(*region);
        region.reset();
        Engine::PlayerLoop::RunFrame();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateRegion)->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

// The reachability check on one generated region of each size: the flood
// from the settlement, and the first version's search per cell.
template <bool kReference>
void BM_Reachability(benchmark::State& state) {
    GenerationScene scene;
    scene.Resize(static_cast<int32_t>(state.range(0)));
    std::shared_ptr<DM::Region> region = scene.Generate();
    for (auto _ : state) {
        bool reached = kReference ? Reference::CanSettlementReachAllCells(*region)
                                  : DM::RegionGenerator::CanSettlementReachAllCells(region);
        benchmark::DoNotOptimize(reached);
    }
    state.counters["cells"] = static_cast<double>(region->allCells().Count());
    DestroyObjects(*region);
}
BENCHMARK(BM_Reachability<false>)->Name("BM_Reachability")->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reachability<true>)->Name("BM_Reachability_Baseline")->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);

// A route corner to corner; the search stops at the target now, the
// baseline expands every reachable cell.
template <bool kReference>
void BM_PathAcrossRegion(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    auto region = std::make_shared<DM::Region>(size);
    const Reference::Board board(*region);
    auto from = region->GetCell(Vector3Int(-size, size, 0));
    auto to = region->GetCell(Vector3Int(size, -size, 0));
    for (auto _ : state) {
        auto route = kReference ? Reference::GetPath(board, from, to) : region->GetPath(from, to);
        benchmark::DoNotOptimize(route);
    }
    state.SetItemsProcessed(state.iterations() * region->allCells().Count());
}
BENCHMARK(BM_PathAcrossRegion<false>)->Name("BM_PathAcrossRegion")->Arg(5)->Arg(10);
BENCHMARK(BM_PathAcrossRegion<true>)->Name("BM_PathAcrossRegion_Baseline")->Arg(5)->Arg(10);

// The authored region scene, loaded afresh and entered from the loading
// scene (no autosave) for each set-up.
class AuthoredRegionScene {
public:
    AuthoredRegionScene() {
        Engine::PlayerLoop::BeginPlay();
        Engine::AssetDatabase::SetContentRoot(Engine::String(
            std::string(DM_CONTENT_DIR)));
        Engine::Random::InitState(5);
        Ref<DM::GlobalGameData> game = DM::GlobalGameData::I();
        game->avatarData(std::make_shared<DM::AvatarData>());
        game->dialogueManager(std::make_shared<DM::DialogueManager>());
        biome_ = Load<DM::BiomeData>("Biomes/Forest");
        beast_ = Load<DM::BeastIdentity>("Beasts/Emberdrake");
    }
    ~AuthoredRegionScene() {
        Engine::PlayerLoop::StopPlay();
        Engine::SceneManager::ClearRegistry();
        Engine::AssetDatabase::Clear();
    }

    // Loads the scene (not timed by the caller); the previous one goes with it.
    void Load() {
        Engine::SceneManager::LoadScene("RegionMap");
        Engine::PlayerLoop::RunFrames(2);
        controller_ = DM::RegionViewController::I();
        if (!controller_) throw Engine::NullReferenceException("The authored region scene has no controller.");
    }
    // One entry, up to the end of the placement's reactions.
    void SetUp() {
        auto expedition = std::make_shared<DM::ExpeditionData>();
        expedition->biome(biome_);
        expedition->beast(std::make_shared<DM::BeastData>(beast_, 1));
        auto marker = std::make_shared<DM::SceneTransitionMetadata>();
        marker->fromLoadingScene = true;
        controller_->OnReceivedData(std::make_shared<DM::SceneData>(expedition, marker));
        for (int frames = 0; frames < 1000; ++frames) {
            if (controller_->isStarted && !controller_->reactionTree()->isResolving()) return;
            Engine::PlayerLoop::RunFrame();
        }
        throw Engine::InvalidOperationException("The region set-up did not finish.");
    }
    int32_t cells() const { return controller_->region()->allCells().Count(); }

private:
    template <class T>
    static Ref<T> Load(const char* address) {
        Engine::Task<Ref<T>> loading = DM::AssetManager::I()->Load<T>(Engine::String(address), DM::AssetGroup::Global);
        while (!loading.IsCompleted()) Engine::PlayerLoop::RunFrame();
        return loading.Result();
    }

    Ref<DM::BiomeData> biome_;
    Ref<DM::BeastIdentity> beast_;
    Ref<DM::RegionViewController> controller_;
};

void BM_WholeSetUpOfASize5Region(benchmark::State& state) {
    AuthoredRegionScene scene;
    int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Load();
        state.ResumeTiming();
        scene.SetUp();
        cells += scene.cells();
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_WholeSetUpOfASize5Region)->Unit(benchmark::kMillisecond);

} // namespace
