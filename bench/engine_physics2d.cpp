// Costs of the 2D physics queries in a fight-sized arena: 200 polygon tiles
// (round 60-point outlines and concave 14-point stars) inside four walls of a
// 4000 x 3200 arena.
//   - one frame of a shot: 25 sub-steps with a bounce cast and a pierce cast
//     each (50 circle casts of radius 50), bouncing off what it meets;
//   - one aim preview: a first-contact cast over a 10-step range (1000 units);
//   - a tile's overlap query (buffer of 32) and a transform sync;
//   - splitting a 64-corner outline (triangulation, convex decomposition).
#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/geometry/ConvexDecomposition.h"
#include "engine/geometry/EarClipping.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace Engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kArenaWidth = 4000.0f;
constexpr float kArenaHeight = kArenaWidth / 1.25f;
constexpr int32_t kWallLayer = 8;
constexpr int32_t kTileLayer = 9;
constexpr int32_t kPierceLayer = 10;
constexpr float kShotRadius = 50.0f;

std::vector<Vector2> RoundTile(float radius, float stretch) {
    std::vector<Vector2> ring;
    for (int i = 0; i < 60; ++i) {
        double a = i * 6.0 * kPi / 180.0;
        ring.push_back({static_cast<float>(std::cos(a) * radius * (1 + stretch)), static_cast<float>(std::sin(a) * radius)});
    }
    return ring;
}

std::vector<Vector2> StarTile(float outer, float inner, int tips) {
    std::vector<Vector2> ring;
    for (int i = 0; i < 2 * tips; ++i) {
        double a = i * kPi / tips;
        double r = i % 2 == 0 ? outer : inner;
        ring.push_back({static_cast<float>(std::cos(a) * r), static_cast<float>(std::sin(a) * r)});
    }
    return ring;
}

struct Arena {
    std::vector<Ref<PolygonCollider2D>> tiles;

    Arena() {
        PlayerLoop::BeginPlay();
        Physics2D::simulationMode(SimulationMode2D::Script);
        auto wall = [](Vector2 at, Vector2 size) {
            auto go = GameObject::New("wall");
            go->layer(kWallLayer);
            go->transform()->position(Vector3(at.x, at.y, 0));
            go->AddComponent<BoxCollider2D>()->size(size);
        };
        wall({0, kArenaHeight / 2 + 50}, {kArenaWidth + 200, 100});
        wall({0, -kArenaHeight / 2 - 50}, {kArenaWidth + 200, 100});
        wall({kArenaWidth / 2 + 50, 0}, {100, kArenaHeight});
        wall({-kArenaWidth / 2 - 50, 0}, {100, kArenaHeight});
        // The beast: 20 x 10 tiles, 110 apart, in the arena's upper half.
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 20; ++col) {
                auto go = GameObject::New("tile");
                go->layer(kTileLayer);
                go->transform()->position(Vector3(-1045.0f + 110.0f * col, 200.0f + 110.0f * row, 0));
                auto tile = go->AddComponent<PolygonCollider2D>();
                tile->SetPath(0, (row + col) % 3 == 0 ? StarTile(60, 30, 7) : RoundTile(52, 0.05f * (col % 3)));
                tiles.push_back(tile);
            }
        }
        // A few bodies a shot passes through.
        for (int i = 0; i < 6; ++i) {
            auto go = GameObject::New("ghost");
            go->layer(kPierceLayer);
            go->transform()->position(Vector3(-1500.0f + 600.0f * i, -300.0f, 0));
            go->AddComponent<PolygonCollider2D>()->SetPath(0, RoundTile(80, 0));
        }
    }
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

// A shot that bounces around the arena, one frame per iteration.
void BM_ShotFrame_50CircleCasts(benchmark::State& state) {
    TheArena();
    const int32_t bounceMask = (1 << kWallLayer) | (1 << kTileLayer);
    const int32_t pierceMask = 1 << kPierceLayer;
    Vector2 position(0, -1200);
    Vector2 dir = Vector2(0.31f, 0.95f).normalized();
    const float subStep = 40.0f;
    int64_t casts = 0, contacts = 0;
    for (auto _ : state) {
        for (int s = 0; s < 25; ++s) {
            RaycastHit2D bounce = Physics2D::CircleCast(position, kShotRadius, dir, subStep, bounceMask);
            RaycastHit2D pierce = Physics2D::CircleCast(position, kShotRadius, dir, subStep, pierceMask);
            casts += 2;
            benchmark::DoNotOptimize(pierce);
            if (bounce) {
                ++contacts;
                position = bounce.centroid + bounce.normal * 1.0f;
                dir = Vector2::Reflect(dir, bounce.normal).normalized();
            } else {
                position += dir * subStep;
            }
        }
        if (std::fabs(position.x) > kArenaWidth || std::fabs(position.y) > kArenaHeight) position = Vector2(0, -1200);
    }
    state.counters["casts/s"] = benchmark::Counter(static_cast<double>(casts), benchmark::Counter::kIsRate);
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(contacts) / std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ShotFrame_50CircleCasts);

// One aim preview: the first contact over 10 steps of 100, the aim turning each time.
void BM_AimPreview_OneCast(benchmark::State& state) {
    TheArena();
    const int32_t mask = (1 << kWallLayer) | (1 << kTileLayer);
    const Vector2 avatar(0, -400);
    float angle = 0.3f;
    for (auto _ : state) {
        angle += 0.01f;
        if (angle > 2.8f) angle = 0.3f;
        Vector2 dir(std::cos(angle), std::sin(angle));
        RaycastHit2D hit = Physics2D::CircleCast(avatar, kShotRadius, dir, 1000.0f, mask);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_AimPreview_OneCast);

// A beast tile's overlap query into its buffer of 32.
void BM_TileOverlapCollider(benchmark::State& state) {
    Arena& arena = TheArena();
    std::vector<Ref<Collider2D>> buffer(32);
    ContactFilter2D filter;
    filter.SetLayerMask(1 << kTileLayer);
    std::size_t i = 0;
    for (auto _ : state) {
        int32_t n = Physics2D::OverlapCollider(arena.tiles[i].get(), filter, buffer);
        benchmark::DoNotOptimize(n);
        i = (i + 37) % arena.tiles.size();
    }
}
BENCHMARK(BM_TileOverlapCollider);

// The round's sync with nothing moved, and with every tile moved.
void BM_SyncTransforms(benchmark::State& state) {
    Arena& arena = TheArena();
    const bool move = state.range(0) != 0;
    float shift = 0.0f;
    for (auto _ : state) {
        if (move) {
            state.PauseTiming();
            shift = shift == 0.0f ? 1.0f : 0.0f;
            for (auto& tile : arena.tiles) {
                Vector3 p = tile->transform()->position();
                tile->transform()->position(Vector3(p.x, p.y + (shift == 0.0f ? -1.0f : 1.0f), 0));
            }
            state.ResumeTiming();
        }
        Physics2D::SyncTransforms();
    }
}
BENCHMARK(BM_SyncTransforms)->Arg(0)->Arg(1);

std::vector<Vector2> Outline64() {
    // A wobbly 64-corner outline, concave in places.
    std::vector<Vector2> ring;
    for (int i = 0; i < 64; ++i) {
        double a = 2.0 * kPi * i / 64;
        double r = 100.0 + 25.0 * std::sin(5 * a) + 10.0 * std::cos(11 * a);
        ring.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    return ring;
}

void BM_Triangulate64(benchmark::State& state) {
    std::vector<Vector2> ring = Outline64();
    for (auto _ : state) {
        std::vector<int32_t> tris = EarClipping::Triangulate(ring);
        benchmark::DoNotOptimize(tris.data());
    }
}
BENCHMARK(BM_Triangulate64);

void BM_ConvexDecompose64(benchmark::State& state) {
    std::vector<Vector2> ring = Outline64();
    ConvexDecomposition::Options options;
    options.weldDistance = 0.005f;
    options.minArea = 1e-5f;
    for (auto _ : state) {
        auto pieces = ConvexDecomposition::Decompose(ring, options);
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_ConvexDecompose64);

} // namespace
