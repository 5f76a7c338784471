// Costs of a shot: one aim preview (the first-leg cast, the aim record and
// its view), and a whole 10-step flight with bounces through an arena of 200
// polygon tiles (the shot starts just below them), stepped frame by frame:
// reported per flight, with the time per frame and the bounces as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/ability/AimView.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/World.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

// Walls and tiles share this one layer, and the constructor also lists it in the base collision's
// layers; the three uses must agree on the number.
constexpr int32_t kWallLayer = 10;
constexpr int kColumns = 20;
constexpr int kRows = 10;  // 200 tiles
constexpr float kArenaWidth = 4000.0f;
// 4000 / 1.25 = 3200, so with the origin in the middle the arena runs from -2000 to 2000 across
// and from -1600 to 1600 upwards.
constexpr float kArenaHeight = kArenaWidth / 1.25f;

// An arena with four walls and 200 irregular hexagonal tiles on the bounce
// layer (each an entity), and a shot with an aim view at the bottom centre.
struct Arena {
    Arena() {
        // Freeze state, time scale and layer names are static, so each arena sets them itself and
        // does not depend on what ran before it.
        Engine::PlayerLoop::BeginPlay();
        DM::World::Unfreeze();
        DM::World::timeScale(1.0f);
        Engine::LayerMask::SetLayerName(kWallLayer, "BenchWall");
        settings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        settings->baseCollision->layers = {static_cast<DM::GameLayer>(kWallLayer)};
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(settings);

        // Each wall is 100 thick and centred 50 outside the edge, so its inner face lies exactly
        // on the edge: the top wall covers y 1600 to 1700. The extra 200 in length makes the walls
        // overlap at the corners and leaves no gap there.
        Wall(Vector2(0, kArenaHeight / 2 + 50), Vector2(kArenaWidth + 200, 100));
        Wall(Vector2(0, -kArenaHeight / 2 - 50), Vector2(kArenaWidth + 200, 100));
        Wall(Vector2(-kArenaWidth / 2 - 50, 0), Vector2(100, kArenaHeight + 200));
        Wall(Vector2(kArenaWidth / 2 + 50, 0), Vector2(100, kArenaHeight + 200));

        // Both cell sizes come to 160 (3200 / 20 and 1600 / 10). The grid covers x -1600 to 1600
        // and y 0 to 1600, the upper half of the arena, with the first tile centred at (-1520,
        // 80).
        const float cellX = kArenaWidth * 0.8f / kColumns;
        const float cellY = kArenaHeight * 0.5f / kRows;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                Ref<GameObject> go = GameObject::New("Tile" + std::to_string(y * kColumns + x));
                go->layer(kWallLayer);
                go->transform()->position(Vector3(-kArenaWidth * 0.4f + cellX * (static_cast<float>(x) + 0.5f),
                                                  cellY * (static_cast<float>(y) + 0.5f), 0.0f));
                std::vector<Vector2> outline;
                for (int i = 0; i < 6; ++i) {
                    // Corners are 60 degrees apart in radians; the extra turn of 0, 0.1 or 0.2
                    // gives tiles side by side different orientations.
                    const float angle = static_cast<float>(i) * 1.0471976f + 0.1f * static_cast<float>((x + y) % 3);
                    // The reach alternates between 67.2 and 54.4. Both stay below half a cell
                    // (80), so neighbouring tiles never touch.
                    const float reach = (i % 2 == 0 ? 0.42f : 0.34f) * std::min(cellX, cellY);
                    outline.emplace_back(reach * std::cos(angle), reach * std::sin(angle));
                }
                go->AddComponent<Engine::PolygonCollider2D>()->points(outline);
                go->AddComponent<DM::Entity>();
            }
        }

        viewPrefab = GameObject::NewAsset<DM::AimView>("Aim View");
        abilityObject = GameObject::New<DM::SwordShieldAbility>("Ability");
        ability = abilityObject->GetComponent<DM::SwordShieldAbility>();
        Ref<GameObject> go = GameObject::New<DM::Entity, DM::Projectile>("Shot");
        shot = go->GetComponent<DM::Projectile>();
        shot->aimViewPrefab = viewPrefab->GetComponent<DM::AimView>();
        shot->endPause = 0.0f;
        Engine::Task<> radius = shot->radius->SetAmount(20);
        (void)radius;
    }
    // The body runs before the members are destroyed, so play stops while the arena still holds
    // its settings and prefab.
    ~Arena() {
        Engine::PlayerLoop::StopPlay();
        Engine::LayerMask::ResetLayerNames();
    }

    // The tag tells walls from tiles, which share the layer but get no tag.
    static void Wall(Vector2 centre, Vector2 size) {
        Ref<GameObject> go = GameObject::New("Wall");
        go->layer(kWallLayer);
        go->tag(DM::Projectile::kArenaWallTag);
        go->transform()->position(Vector3(centre));
        go->AddComponent<Engine::BoxCollider2D>()->size(size);
    }

    // Puts the shot 150 below the tile grid and refills its steps; the flight benchmark needs this
    // before each shot to start every flight alike.
    void Ready(int32_t steps) {
        shot->transform()->position(Vector3(0.0f, -150.0f, 0.0f));
        shot->stepsRemaining = steps;
    }

    std::shared_ptr<DM::GameSettings> settings;
    std::shared_ptr<GameObject> viewPrefab;
    Ref<GameObject> abilityObject;
    Ref<DM::SwordShieldAbility> ability;
    Ref<DM::Projectile> shot;
};

void BM_AimPreview(benchmark::State& state) {
    Arena arena;
    arena.Ready(10);
    float angle = 30.0f;
    for (auto _ : state) {
        // The first aim is at 37 degrees, then the angle climbs by 7 up to 156 and wraps to 30,
        // which gives 19 directions in turn.
        angle = angle >= 150.0f ? 30.0f : angle + 7.0f;
        const Vector2 direction(std::cos(angle * 0.017453292f), std::sin(angle * 0.017453292f));
        Engine::Task<> aimed = arena.shot->Aim(direction, Ref<DM::PlayerAbility>(arena.ability));
        benchmark::DoNotOptimize(aimed);
    }
    Engine::Task<> stopped = arena.shot->StopAiming();
    (void)stopped;
}
BENCHMARK(BM_AimPreview);

void BM_WholeFlight(benchmark::State& state) {
    Arena arena;
    int64_t frames = 0;
    int64_t bounces = 0;
    float angle = 61.0f;
    for (auto _ : state) {
        arena.Ready(10);
        // Runs 64, 67, up to 121, then wraps to 61: 21 directions within 31 degrees of straight
        // up, towards the tiles.
        angle = angle >= 119.0f ? 61.0f : angle + 3.0f;
        const Vector2 direction(std::cos(angle * 0.017453292f), std::sin(angle * 0.017453292f));
        // Shoot takes no direction, so Aim has to come first. Both Ready and Aim are inside the
        // timed loop and count towards the flight.
        Engine::Task<> aimed = arena.shot->Aim(direction, Ref<DM::PlayerAbility>(arena.ability));
        (void)aimed;
        Engine::Task<> flight = arena.shot->Shoot(arena.shot->entity, 0.0f);
        // The flight advances only as frames are run, so the loop steps the player loop until the
        // task completes, whether it succeeded or failed.
        while (!flight.IsCompleted()) {
            Engine::PlayerLoop::RunFrame();
            ++frames;
        }
        if (flight.IsFaulted()) {
            state.SkipWithError("the flight failed");
            break;
        }
        bounces += arena.shot->movePath->bounceCount();
    }
    state.counters["frames_per_flight"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["bounces_per_flight"] =
        benchmark::Counter(static_cast<double>(bounces), benchmark::Counter::kAvgIterations);
    // Frames per second of measured time, inverted to seconds per frame: 500 frames in 0.01 s is
    // 50,000 per second, shown as 20 microseconds.
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeFlight)->Unit(benchmark::kMicrosecond);

} // namespace
