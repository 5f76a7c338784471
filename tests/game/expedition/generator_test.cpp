// Region generation: copy counts, spacing rules, rules that run out of cells,
// the reachability check from the central settlement, regeneration of a
// walled-off board and the bound on attempts.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ExpeditionFixture.h"
#include "engine/core/Object.h"
#include "game/expedition/Lure.h"
#include "game/expedition/Material.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/Settlement.h"
#include "support/LogCapture.h"

namespace ExpeditionTests {
namespace {

using DM::GenerateObject;
using DM::Region;
using DM::RegionGenerator;
using DM::RegionObjectType;
using DM::Expedition::Lure;
using DM::Expedition::Material;
using DM::Expedition::Obstacle;
using DM::Expedition::Settlement;

// Gives each test a generator and three prefabs to draw from. The rock is the only one of them
// made to block the path, which is what lets a board become walled off.
class ExpeditionGeneration : public RegionScene {
protected:
    void SetUp() override {
        RegionScene::SetUp();
        generator = Engine::GameObject::New("Generator")->AddComponent<RegionGenerator>();
        town = MakePrefab<Settlement>(RegionObjectType::Settlement);
        rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
        lure = MakePrefab<Lure>(RegionObjectType::Lure);
    }
    // Counts map objects in the whole scene, not on one board. Callers take it before and after
    // generating and compare the difference, so that objects which existed earlier drop out.
    static int LiveMapObjects() {
        return static_cast<int>(Engine::Object::FindObjectsOfType<DM::RegionObject>(true).size());
    }
    // Counts occupied cells, which equals the number of objects because a cell holds one object at
    // a time.
    static int ObjectsOn(const Region& board) {
        int count = 0;
        for (const auto& cell : board.allCells()) count += cell->regionObject() ? 1 : 0;
        return count;
    }

    Ref<RegionGenerator> generator;
    Ref<Settlement> town;
    Ref<Obstacle> rock;
    Ref<Lure> lure;
};

// The upper bound is exclusive unless both bounds are equal: 2 to 5 gives 2, 3 or 4, while 3 to 3
// gives exactly 3. A range that lies below one places nothing and is no error.
TEST_F(ExpeditionGeneration, EachRuleDrawsItsCountFromMinToBelowMax) {
    struct Case {
        const char* name;
        int32_t min, max;
        std::set<int> expected;
    };
    const Case cases[] = {
        {"one to one", 1, 1, {1}},
        {"two to five", 2, 5, {2, 3, 4}},
        {"three to three", 3, 3, {3}},
        {"zero to one", 0, 1, {0}},
        {"below one places nothing", -3, 0, {0}},
    };
    // A board of size 3 has 37 cells, so the largest draw of four lures always fits beside the
    // settlement and the counts reflect the draw alone.
    generator->size = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        generator->objects = {GenerateObject(RegionObjectType::Settlement, 1, 1),
                              GenerateObject(RegionObjectType::Lure, c.min, c.max)};
        std::set<int> seen;
        // Comparing the set of counts over 40 seeds checks both directions: no count outside the
        // range appears, and each count inside it turns up at least once.
        for (int seed = 0; seed < 40; ++seed) {
            Engine::Random::InitState(seed);
            auto board = generator->Generate();
            EXPECT_EQ(board->size(), 3);
            EXPECT_EQ(board->GetObjectCount(RegionObjectType::Settlement), 1);
            seen.insert(board->GetObjectCount(RegionObjectType::Lure));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ExpeditionGeneration, ASpacingRuleKeepsItsDistanceAndARuleOutOfCellsStopsWithOneWarning) {
    auto wary = MakePrefab<Material>(RegionObjectType::Material, false, "Wary Material");
    // The number is the smallest distance allowed, so a material may stand exactly 3 cells from
    // the settlement but not 2.
    wary->relationships = {{3, RegionObjectType::Settlement}};
    generator->size = 3;
    // The order matters. The settlement must be on the board before the materials can keep away
    // from it, and the lure comes last to show that a rule which runs out does not end the
    // generation. The range 40 to 41 always draws 40, more than the 37 cells of the board.
    generator->objects = {GenerateObject(RegionObjectType::Settlement, 1, 1),
                          GenerateObject(RegionObjectType::Material, 40, 41),
                          GenerateObject(RegionObjectType::Lure, 1, 1)};
    bool sawExactlyThree = false;
    for (int seed = 0; seed < 10; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        Testing::LogCapture log;
        auto board = generator->Generate();
        auto settlement = board->GetAllObjectsOfType(RegionObjectType::Settlement)[0];
        for (const auto& cell : board->allCells()) {
            const int32_t distance = Region::GetDistance(cell->coords(), settlement->coords());
            auto obj = cell->regionObject();
            if (obj && obj->type == RegionObjectType::Material) {
                EXPECT_GE(distance, 3);
                // Seen at least once over the seeds, this proves that the limit itself is allowed.
                // Checking only for 3 or more would also pass if the rule demanded 4.
                sawExactlyThree = sawExactlyThree || distance == 3;
            } else if (distance >= 3 && !obj) {
                ADD_FAILURE() << "a valid cell was left empty";
            }
        }
        // One warning for the whole rule, not one for each copy left over. With the settlement at
        // the centre, 18 cells lie at distance 3, so 22 of the 40 copies find no place.
        EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "'Wary Material'"), 1);
        EXPECT_EQ(board->GetObjectCount(RegionObjectType::Lure), 1) << "the next rule still runs";
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    EXPECT_TRUE(sawExactlyThree);
}

TEST_F(ExpeditionGeneration, TheCheckStartsAtTheCentralSettlementAndIgnoresItsOwnCell) {
    MakeRegion(2);
    EXPECT_TRUE(RegionGenerator::CanSettlementReachAllCells(region)) << "no settlement: accepted";
    // A walled-in settlement at the rim, and another one at the centre, which counts.
    Place(town, C(2, -2));
    // These are the only three neighbours that the corner cell (2,-2) has on a board of size 2, so
    // the settlement there can reach nothing.
    for (Vector3Int p : {C(2, -1), C(1, -1), C(1, -2)}) Place(rock, p);
    EXPECT_FALSE(RegionGenerator::CanSettlementReachAllCells(region));
    // This settlement blocks the path itself, to show that the search still gets out of the cell
    // it starts from.
    auto central = Place(MakePrefab<Settlement>(RegionObjectType::Settlement, true, "Fort", false), C(0, 0));
    EXPECT_TRUE(central->blocksPath);
    EXPECT_FALSE(RegionGenerator::CanSettlementReachAllCells(region)) << "the rim settlement's cell is cut off";
    // From the centre the corner was the one open cell without a route. Once a rock stands there
    // it no longer needs one, so the same walls are now accepted.
    Place(rock, C(2, -2));  // the walled-in cell now blocks too
    EXPECT_TRUE(RegionGenerator::CanSettlementReachAllCells(region))
        << "blocked cells need no route, and the source's own blocking object does not matter";
}

TEST_F(ExpeditionGeneration, AWalledOffBoardIsBuiltAgainAndItsObjectsAreDestroyed) {
    // Three rocks on a board of seven cells now and then cut off a rim cell.
    generator->size = 1;
    // The settlement can be shut in when it lands on the rim: a rim cell has three neighbours, the
    // centre and two rim cells, and three rocks can take them all. At the centre it touches every
    // other cell and nothing can be cut off.
    generator->objects = {GenerateObject(RegionObjectType::Settlement, 1, 1),
                          GenerateObject(RegionObjectType::Obstacle, 3, 3)};
    int regenerated = 0;
    // Tries seeds until one needs a second attempt and checks only that one. If none does, the
    // expectation after the loop fails, so the test cannot pass without having tested anything.
    for (int seed = 0; seed < 200 && regenerated == 0; ++seed) {
        Engine::Random::InitState(seed);
        Testing::LogCapture log;
        // Taken anew for each seed, so objects of boards from earlier seeds do not count towards
        // the difference.
        const int before = LiveMapObjects();
        auto board = generator->Generate();
        regenerated = log.CountContaining(Engine::LogType::Warning, "generated again");
        if (regenerated == 0) continue;
        EXPECT_TRUE(RegionGenerator::CanSettlementReachAllCells(board));
        EXPECT_EQ(log.ErrorCount(), 0);
        // Lets a frame pass before counting, so that objects of the discarded board whose
        // destruction is deferred are gone.
        Step();
        EXPECT_EQ(LiveMapObjects() - before, ObjectsOn(*board)) << "only the kept region's objects remain";
        // One settlement and three rocks.
        EXPECT_EQ(ObjectsOn(*board), 4);
    }
    EXPECT_GT(regenerated, 0) << "no seed walled off a cell";
}

TEST_F(ExpeditionGeneration, AfterTheLastAttemptTheLastRegionIsKeptWithWarningsOnly) {
    // A grass cell at least 3 from the settlement, and rocks everywhere at
    // least 2 from the grass: the settlement is always walled in.
    auto grass = MakePrefab<Material>(RegionObjectType::Material, false, "Grass");
    grass->relationships = {{3, RegionObjectType::Settlement}};
    // The settlement is at least 3 from the grass, so its neighbours are at least 2 away and all
    // of them receive rocks. The cells next to the grass stay empty, which leaves open cells
    // without a route on every attempt.
    rock->relationships = {{2, RegionObjectType::Material}};
    generator->size = 3;
    // The rocks must come last, since their distance is measured from the grass already placed.
    // Their count of 100 exceeds the board and fills every cell the rule allows.
    generator->objects = {GenerateObject(RegionObjectType::Settlement, 1, 1),
                          GenerateObject(RegionObjectType::Material, 1, 1),
                          GenerateObject(RegionObjectType::Obstacle, 100, 101)};
    Testing::LogCapture log;
    const int before = LiveMapObjects();
    auto board = generator->Generate();
    EXPECT_FALSE(RegionGenerator::CanSettlementReachAllCells(board));
    // One fewer than the attempts, because the last failure keeps its board instead of starting
    // another.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "generated again"), RegionGenerator::MaxAttempts - 1);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "the last one is kept"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
    Step();
    EXPECT_EQ(LiveMapObjects() - before, ObjectsOn(*board));
}

TEST_F(ExpeditionGeneration, ABoardWithoutASettlementIsAcceptedWithAWarning) {
    generator->size = 1;
    // Five rocks on seven cells could well cut something off, but without a settlement there is no
    // starting point for the check, so the first board is kept.
    generator->objects = {GenerateObject(RegionObjectType::Obstacle, 5, 5)};
    Testing::LogCapture log;
    auto board = generator->Generate();
    EXPECT_EQ(board->GetObjectCount(RegionObjectType::Obstacle), 5);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "no settlement"), 1);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "generated again"), 0);
}

TEST_F(ExpeditionGeneration, AMissingPrefabIsNamed) {
    // The fixture makes no clue prefab, so the generator cannot look one up.
    generator->objects = {GenerateObject(RegionObjectType::Clue, 1, 1)};
    EXPECT_THROW(generator->Generate(), Engine::KeyNotFoundException);
}

} // namespace
} // namespace ExpeditionTests
