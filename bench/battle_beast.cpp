// Costs of the beast body on a beast of 300 tiles: the fight set-up (buildup
// counters, the health of every part) and a core blast that runs through the
// core's bone and nine linked bones, killing every other part.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastDeathEffect.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "BeastTileKit.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/MeshGenerator.h"
#include "game/state/BeastStats.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

constexpr int kBones = 10;
constexpr int kTilesPerBone = 30;  // 300 tiles

// A beast of ten bones of thirty square tiles: the first bone holds the core
// and links the other nine. Only the core carries a face mesh (the blast
// starts at its centre); the other tiles carry what a death reads.
struct BoneBeast {
    BoneBeast() {
        GameObject::New("Game")->AddComponent<DM::GameManager>();  // the fight scene's, found once
        root = GameObject::New("Beast");
        root->AddComponent<DM::BeastDeathEffect>();
        beast = root->AddComponent<DM::Battle::Beast>();
        std::vector<Ref<DM::BeastBone>> bones;
        for (int b = 0; b < kBones; ++b) {
            Ref<GameObject> bone = GameObject::New("Bone " + std::to_string(b));
            bone->transform()->SetParent(root->transform(), false);
            bones.push_back(bone->AddComponent<DM::BeastBone>());
            for (int t = 0; t < kTilesPerBone; ++t) {
                const bool isCore = b == 0 && t == 0;
                Ref<GameObject> go = Tile(bone, b * kTilesPerBone + t, isCore);
                if (isCore)
                    core = go->AddComponent<DM::BeastCore>();
                else
                    go->AddComponent<DM::BeastScale>();
            }
        }
        for (int b = 1; b < kBones; ++b) bones[0]->linkedBones.push_back(bones[static_cast<size_t>(b)]);
        beast->stats(std::make_shared<DM::BeastStats>(5, 1, 1, 1));
    }

    static Ref<GameObject> Tile(const Ref<GameObject>& bone, int index, bool withFace) {
        Ref<GameObject> go = Bench::SquareBeastTile(bone, "T" + std::to_string(index),
                                                    100.0f * static_cast<float>(index % 20),
                                                    100.0f * static_cast<float>(index / 20));
        Ref<DM::TileShape_Polygon> shape = go->GetComponent<DM::TileShape_Polygon>();
        Ref<DM::MeshGenerator> face;
        if (withFace) {
            Ref<GameObject> inner = GameObject::New("Inner");
            inner->transform()->SetParent(go->transform(), false);
            face = inner->AddComponent<DM::MeshGenerator>();
            face->outline = std::make_shared<std::vector<Engine::Vector2>>(shape->GetInnerOutline()->ToArray());
            face->Generate();
        }
        go->AddComponent<DM::Tile>()->innerTile = face;
        return go;
    }

    Ref<GameObject> root;
    Ref<DM::Battle::Beast> beast;
    Ref<DM::BeastCore> core;
};

void BM_BeastSetup300Tiles(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        BoneBeast body;
        for (auto _ : state) {
            state.PauseTiming();
            body.beast->conditionBuildup.Clear();  // a set-up runs once per fight
            state.ResumeTiming();
            body.beast->Setup();
            benchmark::DoNotOptimize(body.beast->allScales().Count());
        }
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_BeastSetup300Tiles)->Unit(benchmark::kMicrosecond);

// The core's own death step after a hit: the 0.05 s pause (three frames),
// then 299 deaths started together and awaited.
void BM_CoreBlastThroughLinkedBones300Tiles(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::PlayerLoop::BeginPlay();
        auto body = std::make_unique<BoneBeast>();
        body->beast->Setup();
        auto damage = std::make_shared<DM::DamageRecord>(nullptr, body->core->entity(), nullptr, 0);
        auto record = std::make_shared<DM::DeathRecord>(nullptr, body->core->entity(), true, damage);
        body->core->entity()->isDead = true;  // as inside its own death: the dying core counts as dead
        state.ResumeTiming();

        Engine::Task<> blast = body->core->OnDie(record);
        while (!blast.IsCompleted()) {
            Engine::PlayerLoop::RunFrame();
            ++frames;
        }

        state.PauseTiming();
        if (!blast.IsCompletedSuccessfully()) state.SkipWithError("the blast failed");
        body.reset();
        Engine::PlayerLoop::StopPlay();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoreBlastThroughLinkedBones300Tiles)->Unit(benchmark::kMillisecond);

} // namespace
