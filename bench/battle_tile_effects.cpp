// Costs of the tile render effects: shattering a 60-point tile at the
// heaviest kind (seven passes, nineteen pieces, their meshes and the burst),
// and one frame's shader refreshes over a beast of 300 tiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/ShatteredTileFragment.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/WorldCamera.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

// A regular polygon tile with its face mesh and shaders.
Ref<DM::Tile> MakeTile(const std::string& name, Vector3 at, int sides, float radius) {
    Ref<GameObject> go = GameObject::New(name);
    go->transform()->position(at);
    auto shape = go->AddComponent<DM::TileShape_Polygon>();
    // Sides and radius are set before the collider and the inner outline are requested, so both
    // are taken from the final shape.
    shape->sides = sides;
    shape->radius = radius;
    shape->CreateCollider();
    go->AddComponent<DM::TileData>();
    go->AddComponent<DM::Entity>();
    go->AddComponent<DM::BeastShaders>();
    Ref<GameObject> inner = GameObject::New("Inner");
    inner->transform()->SetParent(go->transform(), false);
    auto face = inner->AddComponent<DM::MeshGenerator>();
    // The face gets its own copy of the inner outline, and it must be set before Generate builds
    // the mesh from it.
    face->outline = std::make_shared<std::vector<Vector2>>(shape->GetInnerOutline()->ToArray());
    face->Generate();
    // Tile is added last, when the shape, data, entity and shaders are already on the object.
    auto tile = go->AddComponent<DM::Tile>();
    tile->innerTile = face;
    return tile;
}

// Builds a pool whose prefab is a component T on a template object parented to the holder. Mesh
// parts are added before T, and only when withMesh is set, as for the fragments.
template <class T>
Ref<Kelmo::PrefabPool> Pool(const std::string& name, bool withMesh) {
    Ref<GameObject> holder = GameObject::New(name);
    // The holder stays inactive until the prefab is assigned, so the pool is never active without
    // one.
    holder->SetActive(false);
    auto pool = holder->AddComponent<Kelmo::PrefabPool>();
    Ref<GameObject> original = GameObject::New(name + " Template");
    original->transform()->SetParent(holder->transform(), false);
    if (withMesh) {
        original->AddComponent<Engine::MeshFilter>();
        original->AddComponent<Engine::MeshRenderer>();
    }
    pool->prefab = original->AddComponent<T>();
    holder->SetActive(true);
    return pool;
}

void BM_ShatterSixtyPointTileHeaviestKind(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        // Seeded once, outside the loop: successive shatters draw different numbers, but the whole
        // sequence repeats from run to run.
        Engine::Random::InitState(1);
        auto effects = GameObject::New("Effects")->AddComponent<DM::BattleEffects>();
        effects->shatteredTileFragmentPrefabPool = Pool<DM::ShatteredTileFragment>("Fragments", true);
        effects->shatterParticlePool = Pool<DM::ParticleEffect>("Bursts", false);
        effects->shatterParticlePoolAlt = Pool<DM::ParticleEffect>("BurstsAlt", false);
        auto tile = MakeTile("Round", Vector3(0.0f, 0.0f, 0.0f), 60, 100.0f);
        // The first vector lies one radius (100) to the left of the tile's centre, and the next,
        // (1, 0), points from there towards the centre.
        auto impact = std::make_shared<DM::ImpactRecord>(Ref<DM::Projectile>(), Vector2(-100.0f, 0.0f), Vector2(1.0f, 0.0f),
                                                         Vector2(-1.0f, 0.0f), Vector2(-1.0f, 0.0f), 1, false, false, false);
        auto damage = std::make_shared<DM::DamageRecord>(Ref<DM::IDamageDealer>(), Ref<DM::Entity>(), impact, 3);
        for (auto _ : state) {
            // The same tile and damage record serve every iteration.
            DM::ShatteredTileFragment::ShatterTile(tile, damage);
            // Pieces and bursts go back to their pools outside the timing. Without this, spawned
            // objects would pile up from one iteration to the next and later ones would not start
            // from the same state.
            state.PauseTiming();
            effects->shatteredTileFragmentPrefabPool->DespawnAll();
            effects->shatterParticlePoolAlt->DespawnAll();
            state.ResumeTiming();
        }
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_ShatterSixtyPointTileHeaviestKind)->Unit(benchmark::kMicrosecond);

// What the awake shaders of 300 tiles do in one frame: each refreshes its
// block (scale or barrier values, rotation, the effect centre in two spaces)
// and applies it.
void BM_ShaderRefreshFrame300Tiles(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        // The fight's world camera: the screen position of the effect centre is written too.
        Ref<GameObject> eye = GameObject::New("Camera");
        eye->AddComponent<DM::WorldCamera>()->camera = eye->AddComponent<Engine::Camera>();
        Ref<GameObject> centre = GameObject::New("Centre");
        std::vector<Ref<DM::BeastShaders>> shaders;
        for (int i = 0; i < 300; ++i) {
            // Lays the tiles out in 20 columns and 15 rows, 100 apart: tile 45 is in column 5, row
            // 2, at (500, 200).
            auto tile = MakeTile("T" + std::to_string(i),
                                 Vector3(100.0f * static_cast<float>(i % 20), 100.0f * static_cast<float>(i / 20), 0.0f), 4, 50.0f);
            // Every tenth tile, 30 in all, becomes a barrier, so the frame covers both the scale
            // and the barrier values.
            if (i % 10 == 0) tile->data()->type = DM::TileType::Barrier;
            auto s = tile->GetComponent<DM::BeastShaders>();
            // All the shaders follow the same centre transform.
            s->effectCenter = centre->transform();
            shaders.push_back(s);
        }
        for (auto _ : state) {
            // One iteration stands for one frame, but the shaders are called directly; no player
            // loop frame runs, so its other work is not measured.
            for (const auto& s : shaders) s->ApplyShaders();
        }
        // Counts single refreshes, so the 300 has to match the number of tiles built above.
        state.SetItemsProcessed(state.iterations() * 300);
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_ShaderRefreshFrame300Tiles)->Unit(benchmark::kMicrosecond);

} // namespace
