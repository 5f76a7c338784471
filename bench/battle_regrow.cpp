// The beast's regrowth step on beasts of 150, 300 and 600 tiles (grids, each
// tile linked to its four neighbours, three living cores) with two thirds of
// the tiles popped and a defense of half the tiles: the searches from the
// cores and from every regrown scale, the random picks, and the 0.1 s pause
// after each regrowth (run as frames of the player loop, whose own passes
// dominate the time; the searches' own work is best read as instructions,
// valgrind --tool=callgrind --toggle-collect='*FindCandidates*').
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Canvas.h"
#include "BeastTileKit.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/CanvasPopper.h"
#include "game/state/BeastStats.h"

namespace {

using Engine::GameObject;
using Engine::Ref;


// A body of width x height tiles: three cores (first, middle, last tile), the
// rest scales; two thirds of the tiles pop and the defense regrows half of
// them per round.
struct RegrowWorld {
    RegrowWorld(int width, int height)
        : kWidth(width), kHeight(height), kPopped(width * height * 2 / 3), kDefense(width * height / 2) {
        Ref<GameObject> fight = GameObject::New("Fight");
        Ref<DM::BattleEffects> effects = fight->AddComponent<DM::BattleEffects>();
        effects->scaleRegrowSound = "event:/regrow";
        effects->scaleRegrowFailSound = "event:/regrow-fail";
        Ref<DM::FightManager> manager = fight->AddComponent<DM::FightManager>();
        manager->battleEffects = effects;
        manager->fullTurnCount(1);

        Ref<GameObject> panel = GameObject::New("BeastPanel");
        Ref<DM::CanvasPopper> popper = panel->AddComponent<DM::CanvasPopper>();
        popper->canvas = panel->AddComponent<Engine::Canvas>();
        Ref<DM::BeastStatsView> stats = panel->AddComponent<DM::BeastStatsView>();
        GameObject::New("FightView")->AddComponent<DM::FightViewController>()->beastView = stats;

        root = GameObject::New("Beast");
        root->AddComponent<DM::BeastBrain>();
        Ref<DM::TileAdjacencyMatrix> adjacency = root->AddComponent<DM::TileAdjacencyMatrix>();
        beast = root->AddComponent<DM::Battle::Beast>();
        Ref<GameObject> bone = GameObject::New("Bone");
        bone->transform()->SetParent(root->transform(), false);
        bone->AddComponent<DM::BeastBone>();

        std::vector<Ref<DM::Tile>> grid;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int index = y * kWidth + x;
                // Three cores spread over the body; every other tile a scale.
                const bool isCore = index == 0 || index == kWidth * kHeight / 2 || index == kWidth * kHeight - 1;
                Ref<GameObject> go = MakeTile(bone, x, y);
                if (isCore) {
                    go->AddComponent<DM::BeastCore>();
                } else {
                    scales.push_back(go->AddComponent<DM::BeastScale>());
                }
                grid.push_back(go->GetComponent<DM::Tile>());
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Ref<DM::Tile>& tile = grid[static_cast<size_t>(y * kWidth + x)];
                if (x + 1 < kWidth) adjacency->AddAdjacency(tile, grid[static_cast<size_t>(y * kWidth + x + 1)]);
                if (y + 1 < kHeight) adjacency->AddAdjacency(tile, grid[static_cast<size_t>((y + 1) * kWidth + x)]);
            }
        }
        beast->stats(std::make_shared<DM::BeastStats>(5, 1, kDefense, 1));
        beast->Setup();
    }

    static Ref<GameObject> MakeTile(const Ref<GameObject>& bone, int x, int y) {
        Ref<GameObject> go = Bench::SquareBeastTile(bone, "T" + std::to_string(x) + "," + std::to_string(y),
                                                    100.0f * static_cast<float>(x), 100.0f * static_cast<float>(y));
        go->AddComponent<DM::Tile>();
        return go;
    }

    // Pops the first kPopped scales (marks them dead, as their deaths would).
    void Pop() {
        beast->stats()->defense()->amount(kDefense);
        for (int i = 0; i < kPopped; ++i) {
            const Ref<DM::BeastScale>& scale = scales[static_cast<size_t>(i)];
            scale->entity()->isDead = true;
            beast->poppedScales().Add(scale);
        }
    }

    const int kWidth, kHeight, kPopped, kDefense;
    Ref<GameObject> root;
    Ref<DM::Battle::Beast> beast;
    std::vector<Ref<DM::BeastScale>> scales;
};

// Arguments: width and height (150, 300 and 600 tiles).
void BM_RegrowParts(benchmark::State& state) {
    Engine::Random::InitState(7);
    Engine::PlayerLoop::BeginPlay();
    int64_t frames = 0;
    int64_t regrown = 0;
    {
        RegrowWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        for (auto _ : state) {
            state.PauseTiming();
            world.Pop();
            state.ResumeTiming();

            Engine::Task<> regrow = world.beast->RegrowParts();
            while (!regrow.IsCompleted()) {
                Engine::PlayerLoop::RunFrame();
                ++frames;
            }

            state.PauseTiming();
            if (!regrow.IsCompletedSuccessfully()) state.SkipWithError("the regrowth failed");
            regrown += world.kPopped - world.beast->poppedScales().Count();
            state.ResumeTiming();
        }
    }
    Engine::PlayerLoop::StopPlay();
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["regrown"] = static_cast<double>(regrown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RegrowParts)->Args({15, 10})->Args({20, 15})->Args({30, 20})->Unit(benchmark::kMillisecond);

} // namespace
