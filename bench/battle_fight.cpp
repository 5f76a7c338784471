// Costs of the fight's area and direction rules: an overlap pass of a carried
// area that finds its entities unchanged (the per-frame case) and one that
// swaps everyone in and out, with a handler on both events; and the bounce
// rule over directions all round against a floor and a slanted wall; and a
// headless fight of 20 rounds at 1/60 s frames against the first beast's kit
// (its committed prefab, controller and clips), the avatar shielded and
// passing its turns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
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
#include "game/battle/fight/BattleSetupData.h"
#include "game/battle/fight/BattleStatTracker.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"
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

void BM_HeadlessFight20Rounds(benchmark::State& state) {
    const std::filesystem::path content =
        std::filesystem::path(DM_CONTENT_DIR);
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetContentRoot(content.string());
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::PlayerLoop::BeginPlay();
        auto kit = Engine::Addressables::LoadAssetAsync<GameObject>("Battle/Beasts/TestBeast");
        Engine::PlayerLoop::RunFrames(1);
        std::shared_ptr<GameObject> avatar = GameObject::NewAsset<DM::Entity, DM::Avatar>("Avatar");
        avatar->GetComponent<DM::Entity>()->team = DM::EntityTeam::Player;
        std::shared_ptr<GameObject> marker = GameObject::NewAsset<Engine::SpriteRenderer, DM::IndicatorView>("Indicator");
        marker->transform()->SetParent(avatar->transform(), false);
        avatar->GetComponent<DM::Avatar>()->indicator = marker->GetComponent<DM::IndicatorView>();
        {
            Ref<GameObject> go = GameObject::New<DM::FightManager, DM::Arena, DM::BattleStatTracker>("Fight");
            Ref<DM::FightManager> fight = go->GetComponent<DM::FightManager>();
            fight->arena = go->GetComponent<DM::Arena>();
            fight->statTracker = go->GetComponent<DM::BattleStatTracker>();
            Ref<DM::Arena> arena = fight->arena;
            Ref<Engine::Transform>* walls[] = {&arena->topWall, &arena->bottomWall, &arena->leftWall, &arena->rightWall};
            for (Ref<Engine::Transform>* wall : walls) {
                Ref<GameObject> side = GameObject::New("Wall");
                side->tag("ArenaWall");
                side->transform()->SetParent(go->transform(), false);
                *wall = Ref<Engine::Transform>(side->transform());
            }
            auto data = std::make_shared<DM::BattleSetupData>();
            data->beastPrefab = kit.Result();
            data->avatarPrefab = avatar->GetComponent<DM::Avatar>();
            data->weaponViewController = GameObject::New<PassingWeapon>("Weapon")->GetComponent<PassingWeapon>();
            // A counter that never runs out within the measured rounds.
            data->beastStats = std::make_shared<DM::BeastStats>(5, 1, 1, 1000);
            data->opening = 1;
            data->sceneData = std::make_shared<DM::SceneData>(DM::SceneID::Battle);
            Engine::FireAndForget(fight->StartFight(data));
            Engine::PlayerLoop::RunFrames(1);
            if (fight->avatar()) fight->avatar()->entity()->isInvulnerable = true;
            // A clip without its ending event would hold the fight: stop after 20 minutes of play.
            int64_t fightFrames = 0;
            while (fight->fullTurnCount() < kRounds) {
                if (++fightFrames > 72000) {
                    state.SkipWithError("the fight stalled");
                    break;
                }
                Engine::PlayerLoop::RunFrames(1);
                ++frames;
                if (fight->endCondition() != DM::EndCondition::None) {
                    state.SkipWithError("the fight ended before its rounds were played");
                    break;
                }
            }
        }
        Engine::PlayerLoop::StopPlay();
    }
    state.counters["frames per fight"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    Engine::AssetDatabase::Clear();
}
BENCHMARK(BM_HeadlessFight20Rounds)->Unit(benchmark::kMillisecond);

} // namespace
