// Costs of the fight's area and direction rules: an overlap pass of a carried
// area that finds its entities unchanged (the per-frame case) and one that
// swaps everyone in and out, with a handler on both events; and the bounce
// rule over directions all round against a floor and a slanted wall; and a
// headless fight of 20 rounds at 1/60 s frames in the authored battle scene
// against the first beast's kit (its committed prefab, controller and clips),
// the avatar shielded and passing its turns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "app/GameScenes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/battle/avatar/Avatar.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/avatar/IndicatorView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/BattleSetupData.h"
#include "game/battle/fight/IntroMode.h"
#include "game/battle/fight/TestSetup.h"
#include "game/state/BattleConfig.h"
#include "game/battle/fight/BattleStatTracker.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"
#include "game/state/BeastStats.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameManager.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace {

using DM::AreaOfEffect;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

int64_t seen = 0;

void CountEntities(std::shared_ptr<AreaOfEffect::EntityList> list) { seen += list->Count(); }

// An area of 1000 x 1000 at the origin and `count` entities inside it.
struct Scene {
    explicit Scene(int64_t count) {
        Engine::PlayerLoop::BeginPlay();
        Ref<GameObject> go = GameObject::New("Area");
        go->SetActive(false);
        auto box = go->AddComponent<Engine::BoxCollider2D>();
        box->size(Vector2(1000, 1000));
        area = go->AddComponent<AreaOfEffect>();
        area->overlapCollider = box;
        area->overlapOnce = false;
        go->SetActive(true);
        area->onOverlapEnter->Add(AreaOfEffect::OverlapEvent::SyncHandler(&CountEntities));
        area->onOverlapExit->Add(AreaOfEffect::OverlapEvent::SyncHandler(&CountEntities));
        for (int64_t i = 0; i < count; ++i) {
            Ref<GameObject> entity = GameObject::New("Entity " + std::to_string(i));
            entity->transform()->position(Vector3(static_cast<float>(i * 20 - 300), 0.0f, 0.0f));
            entity->AddComponent<Engine::BoxCollider2D>()->size(Vector2(10, 10));
            entity->AddComponent<DM::Entity>();
            entities.push_back(entity);
        }
    }
    ~Scene() { Engine::PlayerLoop::StopPlay(); }

    Ref<AreaOfEffect> area;
    std::vector<Ref<GameObject>> entities;
};

void BM_OverlapPassUnchanged(benchmark::State& state) {
    Scene scene(state.range(0));
    Engine::Discard(scene.area->UpdateOverlap());
    for (auto _ : state) {
        Engine::Task<> pass = scene.area->UpdateOverlap();
        benchmark::DoNotOptimize(pass.IsCompleted());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlapPassUnchanged)->Arg(1)->Arg(8)->Arg(32);

void BM_OverlapPassEveryoneMoves(benchmark::State& state) {
    Scene scene(state.range(0));
    bool away = false;
    for (auto _ : state) {
        away = !away;
        for (const auto& entity : scene.entities) {
            Vector3 p = entity->transform()->position();
            entity->transform()->position(Vector3(p.x, away ? 5000.0f : 0.0f, 0.0f));
        }
        Engine::Task<> pass = scene.area->UpdateOverlap();
        benchmark::DoNotOptimize(pass.IsCompleted());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlapPassEveryoneMoves)->Arg(8)->Arg(32);

void BM_BounceAndSnap(benchmark::State& state) {
    const Vector2 normals[] = {Vector2(0.0f, 1.0f), Kelmo::ZeRere2D::GetVector(113.0f, 1.0f)};
    std::vector<Vector2> directions;
    for (int i = 0; i < 360; i += 3) directions.push_back(Kelmo::ZeRere2D::GetVector(static_cast<float>(i), 1.0f));
    for (auto _ : state) {
        for (const Vector2& normal : normals)
            for (const Vector2& direction : directions)
                benchmark::DoNotOptimize(DM::GameManager::BounceAndSnapVectorOffOfSurface(direction, normal));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(directions.size() * 2));
}
BENCHMARK(BM_BounceAndSnap);

// A weapon whose turns pass at once.
class PassingWeapon : public DM::WeaponViewController {
public:
    Engine::Task<> EquipTo(Ref<DM::Avatar> avatar) override {
        avatar->weapon(Ref<DM::WeaponViewController>(this));
        return Engine::CompletedTask();
    }
    Engine::Task<> ResolveTurn() override { return Engine::CompletedTask(); }
};

constexpr int32_t kRounds = 20;

// The first error or exception the fight logs: a fight that fails is not measured.
struct FightLog : Engine::Shared {
    int failures = 0;
    std::string first;
    void OnLog(Engine::String condition, Engine::String, Engine::LogType type) {
        if (type != Engine::LogType::Error && type != Engine::LogType::Exception && type != Engine::LogType::Assert) return;
        if (failures++ == 0) first = condition.str();
    }
};

// The fight runs in the authored battle scene, set up by its test panel with
// the sword configuration, as the runner's battle test does: the real avatar,
// beast, arena and fight screen. Only the sword's controller is swapped for
// one whose turns pass at once, the avatar is shielded and the flee counter
// kept from running out. The counter "game s per wall s" is the fight's speed
// against real time.
void BM_HeadlessFight20Rounds(benchmark::State& state) {
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetContentRoot(std::string(DM_CONTENT_DIR));
    const Engine::String battleScene = DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::Battle);
    int64_t frames = 0;
    double gameSeconds = 0;
    auto logs = std::make_shared<FightLog>();
    Engine::Application::logMessageReceived += {logs, &FightLog::OnLog};
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Random::InitState(0);
        Engine::PlayerLoop::BeginPlay(battleScene);
        Runner::AddSceneTransitioner();
        Engine::PlayerLoop::RunFrames(1);
        Ref<DM::FightManager> fight = DM::FightManager::I();
        Ref<DM::Battle::TestSetup> panel = Engine::Object::FindObjectOfType<DM::Battle::TestSetup>();
        std::string failure;
        if (!fight || !panel || !panel->battleSetup) failure = "the battle scene has no fight or no test set-up";
        if (failure.empty()) {
            panel->battleSetup->swordViewController =
                GameObject::New<PassingWeapon>("PassingSword")->GetComponent<PassingWeapon>();
            const auto configs = panel->SortedConfigs();
            panel->selectedIndex = -1;
            for (std::size_t i = 0; i < configs.size(); ++i)
                if (configs[i]->name() == Engine::String("HexbackSword")) panel->selectedIndex = static_cast<int32_t>(i);
            if (panel->selectedIndex < 0) failure = "the test set-up has no HexbackSword configuration";
        }
        const double started = Engine::Time::timeAsDouble();
        if (failure.empty()) {
            state.ResumeTiming();
            panel->isShowing = false;
            panel->Execute(DM::IntroMode::Standard);
            bool prepared = false;
            // A clip without its ending event would hold the fight: stop after 20 minutes of play.
            int64_t fightFrames = 0;
            while (fight->fullTurnCount() < kRounds) {
                if (logs->failures > 0) failure = "the fight logged a failure: " + logs->first;
                else if (++fightFrames > 72000) failure = "the fight stalled";
                else if (fight->endCondition() != DM::EndCondition::None) failure = "the fight ended before its rounds were played";
                if (!failure.empty()) break;
                Engine::PlayerLoop::RunFrames(1);
                ++frames;
                if (!prepared && fight->avatar() && fight->flee()) {
                    prepared = true;
                    fight->avatar()->entity()->isInvulnerable = true;
                    Engine::Discard(fight->flee()->SetAmount(1000));
                }
            }
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            Engine::PlayerLoop::StopPlay();
            break;
        }
        state.PauseTiming();
        gameSeconds += Engine::Time::timeAsDouble() - started;
        Engine::PlayerLoop::StopPlay();
        state.ResumeTiming();
    }
    Engine::Application::logMessageReceived -= {logs, &FightLog::OnLog};
    state.counters["frames per fight"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    // Game time over the wall time of the timed part.
    state.counters["game s per wall s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    Engine::AssetDatabase::Clear();
}
BENCHMARK(BM_HeadlessFight20Rounds)->Unit(benchmark::kMillisecond);

} // namespace
