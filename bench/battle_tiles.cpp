// Costs of the beast's tile side: the lazy adjacency walk to depth 3 and the
// adjacency reader over a beast of 300 tiles, and the face outline plus the
// collider of a 60-point circle tile.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileShape_Circle.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/BeastUtil.h"

namespace {

using DM::Tile;
using Engine::GameObject;
using Engine::Ref;

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 tiles

// A beast of 300 square tiles on a 20 x 15 grid, each adjacent to the tiles
// beside, above and below it. The tiles carry only what the walk reads.
struct GridBeast {
    GridBeast() {
        Engine::PlayerLoop::BeginPlay();
        Ref<GameObject> root = GameObject::New("Beast");
        matrix = root->AddComponent<DM::TileAdjacencyMatrix>();
        beast = root->AddComponent<DM::Battle::Beast>();
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                Ref<GameObject> go = GameObject::New("T" + std::to_string(y * kColumns + x));
                go->transform()->SetParent(root->transform(), false);
                go->transform()->position(Engine::Vector3(100.0f * static_cast<float>(x), 100.0f * static_cast<float>(y), 0.0f));
                go->AddComponent<DM::TileShape_Polygon>()->sides = 4;
                go->AddComponent<Engine::CircleCollider2D>()->radius(50.0f);
                tiles.push_back(go->AddComponent<Tile>());
            }
        }
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                const Ref<Tile>& here = tiles[static_cast<std::size_t>(y * kColumns + x)];
                if (x + 1 < kColumns) matrix->AddAdjacency(here, tiles[static_cast<std::size_t>(y * kColumns + x + 1)]);
                if (y + 1 < kRows) matrix->AddAdjacency(here, tiles[static_cast<std::size_t>((y + 1) * kColumns + x)]);
            }
        }
        matrix->OnBeforeSerialize();
    }
    ~GridBeast() { Engine::PlayerLoop::StopPlay(); }

    Ref<DM::TileAdjacencyMatrix> matrix;
    Ref<DM::Battle::Beast> beast;
    std::vector<Ref<Tile>> tiles;
};

// Depth 3 from a tile in the middle of the grid: 25 tiles, 4 rings plus the
// expansion of the last ring.
void BM_GetAdjacentTilesDepth3(benchmark::State& state) {
    GridBeast grid;
    const Ref<Tile>& start = grid.tiles[static_cast<std::size_t>(7 * kColumns + 10)];
    int64_t yielded = 0;
    for (auto _ : state) {
        for (const Ref<Tile>& tile : DM::BeastUtil::GetAdjacentTiles(grid.beast, start, 3, DM::TileFilter())) {
            benchmark::DoNotOptimize(tile);
            ++yielded;
        }
    }
    state.counters["tiles/walk"] = static_cast<double>(yielded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetAdjacentTilesDepth3);

// A walk through the lower rows with a filter that refuses the tiles numbered
// 100 and above (by the length of their names), so the walk is cut upwards.
bool RefuseLongNames(Ref<Tile> tile) { return tile->name().size() > 3; }

void BM_GetAdjacentTilesDepth3Filtered(benchmark::State& state) {
    GridBeast grid;
    const Ref<Tile>& start = grid.tiles[static_cast<std::size_t>(4 * kColumns + 10)];
    DM::TileFilter filter(&RefuseLongNames);
    for (auto _ : state) {
        for (const Ref<Tile>& tile : DM::BeastUtil::GetAdjacentTiles(grid.beast, start, 3, filter)) {
            benchmark::DoNotOptimize(tile);
        }
    }
}
BENCHMARK(BM_GetAdjacentTilesDepth3Filtered);

// Reading the stored lists of 300 tiles and 565 pairs back into the map.
void BM_AdjacencyReader300Tiles(benchmark::State& state) {
    GridBeast grid;
    for (auto _ : state) {
        grid.matrix->OnAfterDeserialize();
        benchmark::DoNotOptimize(grid.matrix->numberOfAdjacencies);
    }
    state.counters["pairs"] = grid.matrix->numberOfAdjacencies;
}
BENCHMARK(BM_AdjacencyReader300Tiles);

// Writing the map of 300 tiles into the three lists.
void BM_AdjacencyWriter300Tiles(benchmark::State& state) {
    GridBeast grid;
    for (auto _ : state) {
        grid.matrix->OnBeforeSerialize();
        benchmark::DoNotOptimize(grid.matrix->serializedAdjacencyValues.data());
    }
}
BENCHMARK(BM_AdjacencyWriter300Tiles);

// The face outline and the collider of a full circle tile of radius 100. With
// an exterior stretch it gets the grown polygon collider (arg 1), without one
// the circle collider (arg 0).
void BM_CircleTileInnerOutlineAndCollider(benchmark::State& state) {
    Engine::PlayerLoop::BeginPlay();
    {
        Ref<GameObject> go = GameObject::New("Circle");
        auto circle = go->AddComponent<DM::TileShape_Circle>();
        circle->radius = 100.0f;
        circle->exteriorIndexStart = 0;
        circle->exteriorIndexEnd = state.range(0) != 0 ? 20 : 0;
        for (auto _ : state) {
            std::shared_ptr<DM::TileShape::Path> inner = circle->GetInnerOutline();
            Ref<Engine::Collider2D> collider = circle->CreateCollider();
            benchmark::DoNotOptimize(inner);
            state.PauseTiming();
            Engine::Object::DestroyImmediate(collider);
            state.ResumeTiming();
        }
    }
    Engine::PlayerLoop::StopPlay();
}
BENCHMARK(BM_CircleTileInnerOutlineAndCollider)->Arg(0)->Arg(1);

} // namespace
