// The hex region: its cells and neighbours, range and distance queries, the
// closest-object query, objects coming and going, fog states, and routes of
// the path search pinned on hand-traced boards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ExpeditionFixture.h"
#include "ProbeObject.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TypeInfo.h"
#include "game/expedition/Lure.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Settlement.h"

namespace ExpeditionTests {
namespace {

using DM::Region;
using DM::RegionObjectType;
using DM::Expedition::Lure;
using DM::Expedition::Obstacle;
using DM::Expedition::Settlement;
using Engine::Vector2;

const std::vector<const Engine::TypeInfo*> kAvoidSettlements{&Engine::TypeOf<Settlement>()};

using ExpeditionRegion = RegionScene;

TEST_F(ExpeditionRegion, CellsAreMadeInRangeOrderWithNeighboursInDirectionOrder) {
    MakeRegion(0);
    ASSERT_EQ(region->allCells().Count(), 1);
    EXPECT_EQ(region->allCells()[0]->coords(), C(0, 0));
    EXPECT_EQ(region->allCells()[0]->neighbors().Count(), 0);

    MakeRegion(1);
    EXPECT_EQ(Coords(region->allCells()),
              (std::vector<Vector3Int>{C(-1, 0), C(-1, 1), C(0, -1), C(0, 0), C(0, 1), C(1, -1), C(1, 0)}));
    EXPECT_EQ(Coords(Cell(0, 0)->neighbors()),
              (std::vector<Vector3Int>{C(0, -1), C(1, -1), C(1, 0), C(0, 1), C(-1, 1), C(-1, 0)}));
    // A rim cell keeps the direction order among the neighbours it has.
    EXPECT_EQ(Coords(Cell(1, 0)->neighbors()), (std::vector<Vector3Int>{C(1, -1), C(0, 1), C(0, 0)}));

    MakeRegion(5);
    EXPECT_EQ(region->allCells().Count(), 91);
    EXPECT_EQ(region->cells().Count(), 91);
    EXPECT_EQ(Cell(5, -5)->neighbors().Count(), 3);
    EXPECT_EQ(Cell(0, 0)->region(), region);
    EXPECT_THROW(Region(-1), Engine::ArgumentOutOfRangeException);
}

TEST_F(ExpeditionRegion, ACellOutlivingItsRegionNoLongerNamesIt) {
    auto cell = MakeRegion(1)->GetCell(C(0, 0));
    region.reset();
    controller->region(nullptr);
    EXPECT_EQ(cell->region(), nullptr);
}

TEST_F(ExpeditionRegion, RangeQueriesKeepTheirOrderAndStayOnTheBoard) {
    MakeRegion(2);
    struct Case {
        const char* name;
        Vector3Int center;
        int32_t range;
        std::vector<Vector3Int> expected;
    };
    const Case cases[] = {
        {"range 0 is the centre", C(1, 0), 0, {C(1, 0)}},
        {"a negative range is empty", C(0, 0), -1, {}},
        {"at the edge only valid positions", C(2, -2), 1, {C(1, -2), C(1, -1), C(2, -2), C(2, -1)}},
        {"around the origin", C(0, 0), 1, {C(-1, 0), C(-1, 1), C(0, -1), C(0, 0), C(0, 1), C(1, -1), C(1, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3Int> got;
        for (const Vector3Int& p : region->GetCoordsInRange(c.center, c.range)) got.push_back(p);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(Coords(region->GetCellsInRange(c.center, c.range)), c.expected);
    }
    EXPECT_EQ(region->GetCoordsInRange(C(0, 0), 2).Count(), 19);
    EXPECT_EQ(Region::GetDistance(C(0, 0), C(2, -1)), 2);
    EXPECT_EQ(Region::GetDistance(C(-2, 2), C(2, -2)), 4);
    EXPECT_TRUE(region->IsValidCoords(C(-2, 0)));
    EXPECT_FALSE(region->IsValidCoords(C(3, -1)));
    EXPECT_FALSE(region->IsValidCoords(Vector3Int(1, 1, 1)));
    EXPECT_EQ(region->GetCell(C(3, 0)), nullptr);
}

TEST_F(ExpeditionRegion, PixelPositionsAreSinglePrecision) {
    MakeRegion(1);
    // cos and sin of 120 and 60 degrees narrowed to float: a cell one step
    // along x and back along y sits just off the horizontal axis.
    EXPECT_EQ(Cell(-1, 1)->GetPixelPosition().x, 1.0f);
    EXPECT_EQ(Cell(-1, 1)->GetPixelPosition().y, 5.96046448e-08f);
    EXPECT_EQ(Cell(1, 0)->GetPixelPosition().x, -0.50000006f);
    EXPECT_EQ(Cell(1, 0)->GetPixelPosition().y, 0.866025388f);
    EXPECT_EQ(Cell(0, 1)->GetPixelPosition().x, 0.49999997f);
    EXPECT_EQ(Cell(0, 1)->GetPixelPosition().y, 0.866025448f);
    EXPECT_EQ(Region::GetHeuristicEstimate(*Cell(0, 0), *Cell(0, 1)), 1.0f);
    EXPECT_EQ(Region::GetHeuristicEstimate(*Cell(-1, 0), *Cell(0, 1)), 3.00000024f);
}

TEST_F(ExpeditionRegion, ClosestObjectTiesGoToTheFirstCellMade) {
    MakeRegion(2);
    auto lure = MakePrefab<Lure>(RegionObjectType::Lure);
    auto settlement = MakePrefab<Settlement>(RegionObjectType::Settlement);
    EXPECT_EQ(region->GetClosestObject(C(0, 0), {RegionObjectType::Lure}), nullptr);
    auto east = Place(lure, C(1, -1));
    auto west = Place(lure, C(-1, 1));
    Place(settlement, C(0, 0));
    EXPECT_EQ(region->GetClosestObject(C(0, 0), {RegionObjectType::Lure}), west) << "(-1, 1) is made before (1, -1)";
    EXPECT_EQ(region->GetClosestObject(C(2, -2), {RegionObjectType::Lure}), east);
    EXPECT_EQ(region->GetClosestObject(C(2, -2), {RegionObjectType::Lure, RegionObjectType::Settlement})->type,
              RegionObjectType::Lure);
    EXPECT_EQ(region->GetClosestObject(C(1, 0), {RegionObjectType::Lure, RegionObjectType::Settlement})->type,
              RegionObjectType::Settlement);
    EXPECT_EQ(region->GetObjectCount(RegionObjectType::Lure), 2);
    EXPECT_EQ(region->GetAllObjectsOfType(RegionObjectType::Lure)[0], west);
    EXPECT_TRUE(region->IsObjectInRange(C(2, -1), 1, RegionObjectType::Lure));
    EXPECT_FALSE(region->IsObjectInRange(C(-2, 0), 1, RegionObjectType::Settlement));
}

TEST_F(ExpeditionRegion, SpawnedObjectsAreInactiveCopiesThatMoveAndLeaveTheirCells) {
    MakeRegion(2);
    auto lure = MakePrefab<Lure>(RegionObjectType::Lure);
    auto placed = Place(lure, C(1, 0));
    ASSERT_TRUE(placed);
    EXPECT_NE(placed, lure);
    EXPECT_FALSE(placed->gameObject()->activeSelf());
    EXPECT_EQ(placed->coords(), C(1, 0));
    EXPECT_EQ(Cell(1, 0)->regionObject(), placed);

    region->MoveObject(Ref<DM::RegionObject>(placed), C(-1, 2));
    EXPECT_EQ(Cell(1, 0)->regionObject(), nullptr);
    EXPECT_EQ(Cell(-1, 2)->regionObject(), placed);
    EXPECT_EQ(placed->coords(), C(-1, 2));
    EXPECT_THROW(region->MoveObject(Ref<DM::RegionObject>(placed), C(4, 0)), Engine::ArgumentException);
    EXPECT_THROW(region->SpawnObject(Ref<DM::RegionObject>(lure), C(0, 3)), Engine::ArgumentException);
}

TEST_F(ExpeditionRegion, DestroyingAnOccupiedObjectEmptiesTheCellBeforeItsExitHookAndKeepsTheGameObject) {
    MakeRegion(1);
    auto probe = Place(MakePrefab<ProbeObject>(RegionObjectType::Tower), C(0, 1));
    probe->OnAvatarEnter(region);
    probe->exitPromise = std::make_shared<Engine::IPromise<>>();
    auto removal = region->DestroyObject(Ref<DM::RegionObject>(probe));
    EXPECT_EQ(removal, probe->exitPromise) << "the removal is the exit hook's promise";
    EXPECT_EQ(probe->exits, 1);
    EXPECT_TRUE(probe->cellEmptyAtExit);
    EXPECT_FALSE(probe->isOccupied());
    Step(2);
    EXPECT_TRUE(probe) << "the game object is kept for the views";

    auto idle = Place(MakePrefab<ProbeObject>(RegionObjectType::Tower), C(0, -1));
    auto quiet = region->DestroyObject(Ref<DM::RegionObject>(idle));
    EXPECT_EQ(quiet->CurState(), Engine::PromiseState::Resolved);
    EXPECT_EQ(idle->exits, 0);
    EXPECT_EQ(Cell(0, -1)->regionObject(), nullptr);
}

// ---------------------------------------------------------------- fog states

TEST_F(ExpeditionRegion, CellsMoveThroughTheThreeFogStates) {
    MakeRegion(1);
    auto cell = Cell(0, 0);
    int raised = 0;
    cell->onChangeVisibility += Engine::Delegate<void()>::Bind(&raised, [&raised] { ++raised; });
    EXPECT_FALSE(cell->wasVisible());
    EXPECT_FALSE(cell->isVisible());

    cell->SetVisible(true);
    EXPECT_TRUE(cell->wasVisible());
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(cell->lastVisibleObj(), nullptr);
    EXPECT_TRUE(tree()->root->reactions().empty()) << "an empty cell queues nothing";

    cell->SetVisible(false);
    EXPECT_TRUE(cell->wasVisible());
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(raised, 2);

    // Hiding a never-seen cell also marks it as seen.
    Cell(1, 0)->SetVisible(false);
    EXPECT_TRUE(Cell(1, 0)->wasVisible());
}

TEST_F(ExpeditionRegion, AFirstSightQueuesTheHookOnceAndItRunsOnTheObjectThereWhenItRuns) {
    MakeRegion(1);
    auto prefab = MakePrefab<ProbeObject>(RegionObjectType::Tower);
    auto first = Place(prefab, C(1, 0));
    auto cell = Cell(1, 0);

    cell->SetVisible(true);
    EXPECT_EQ(cell->lastVisibleObj(), first);
    cell->SetVisible(false);
    cell->SetVisible(true);
    ASSERT_EQ(tree()->root->reactions().size(), 1u) << "later calls queue nothing";
    EXPECT_EQ(first->sightings, 0) << "the hook waits for the reaction";

    // Another object takes the cell before the reaction runs.
    auto second = Place(prefab, C(1, 0));
    Resolve();
    EXPECT_EQ(first->sightings, 0);
    EXPECT_EQ(second->sightings, 1);

    // A cell emptied before its reaction runs runs no hook.
    auto third = Place(prefab, C(0, -1));
    Cell(0, -1)->SetVisible(true);
    Cell(0, -1)->SetObject(nullptr);
    Resolve();
    EXPECT_EQ(third->sightings, 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ExpeditionRegion, AnObjectShowingThroughFogMakesItsCellVisibleAndIsRemembered) {
    MakeRegion(1);
    auto beacon = MakePrefab<ProbeObject>(RegionObjectType::Tower);
    beacon->visibleInFog = true;
    auto plain = MakePrefab<ProbeObject>(RegionObjectType::Material, false, "Plain", false);

    auto cell = Cell(0, 1);
    auto shown = Place(beacon, C(0, 1));
    EXPECT_TRUE(cell->isVisible());
    EXPECT_FALSE(cell->canSee());
    EXPECT_EQ(cell->lastVisibleObj(), shown) << "an object showing through fog is seen as it arrives";

    // Out of sight, an ordinary newcomer is not seen: the cell remembers the beacon.
    auto hidden = Place(plain, C(0, 1));
    EXPECT_EQ(cell->regionObject(), hidden);
    EXPECT_EQ(cell->lastVisibleObj(), shown);
    EXPECT_FALSE(cell->isVisible());

    // Hiding the never-seen cell still sees the object through fog only when it shows through.
    cell->SetObject(shown);
    cell->SetVisible(false);
    EXPECT_EQ(tree()->root->reactions().size(), 1u) << "seen through fog for the first time";

    // In sight, every newcomer is seen.
    auto inSight = Cell(-1, 0);
    inSight->SetVisible(true);
    auto arrival = Place(plain, C(-1, 0));
    EXPECT_EQ(inSight->lastVisibleObj(), arrival);
    inSight->SetVisible(false);
    inSight->SetObject(nullptr);
    EXPECT_EQ(inSight->lastVisibleObj(), arrival) << "an explored cell keeps what it last showed";
}

TEST_F(ExpeditionRegion, SetObjectRaisesTheObjectChangeBeforeTheVisibilityChange) {
    MakeRegion(1);
    std::vector<std::string> raised;
    auto cell = Cell(0, 0);
    cell->onChangeObject += Engine::Delegate<void()>::Bind(&raised, [&raised] { raised.push_back("object"); });
    cell->onChangeVisibility += Engine::Delegate<void()>::Bind(&cell, [&raised] { raised.push_back("visibility"); });
    cell->SetObject(nullptr);
    EXPECT_EQ(raised, (std::vector<std::string>{"object", "visibility"}));
}

// ---------------------------------------------------------------- routes

TEST_F(ExpeditionRegion, NoRouteToItselfToAnExcludedTargetOrThroughAClosedRing) {
    MakeRegion(2);
    auto rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
    auto town = MakePrefab<Settlement>(RegionObjectType::Settlement);
    EXPECT_EQ(region->GetPath(Cell(0, 0), Cell(0, 0)), nullptr);

    Place(rock, C(2, 0));
    EXPECT_EQ(region->GetPath(Cell(0, 0), Cell(2, 0)), nullptr) << "a blocking target";
    Place(town, C(-2, 0));
    EXPECT_EQ(region->GetPath(Cell(0, 0), Cell(-2, 0), kAvoidSettlements), nullptr) << "an avoided target";
    EXPECT_EQ(Route(region->GetPath(Cell(0, 0), Cell(-2, 0))).size(), 3u) << "not avoided without the class";

    // The corner (2, -2) has three neighbours; close them all.
    for (Vector3Int p : {C(2, -1), C(1, -1), C(1, -2)}) Place(rock, p);
    EXPECT_EQ(region->GetPath(Cell(2, -2), Cell(0, 0)), nullptr);
    EXPECT_EQ(region->GetPath(Cell(0, 0), Cell(2, -2)), nullptr);
    EXPECT_THROW(region->GetPath(nullptr, Cell(0, 0)), Engine::ArgumentNullException);
    auto other = std::make_shared<Region>(2);
    EXPECT_THROW(region->GetPath(Cell(0, 0), other->GetCell(C(1, 0))), Engine::ArgumentException);
}

TEST_F(ExpeditionRegion, AvoidedTypesMatchTheExactClassNotTheKind) {
    MakeRegion(2);
    struct Case {
        const char* name;
        Ref<DM::RegionObject> prefab;
        bool reachable;
    };
    auto fortified = MakePrefab<FortifiedSettlement>(RegionObjectType::Settlement, false, "Fortified", false);
    auto poolKindTown = MakePrefab<Settlement>(RegionObjectType::CorruptionPool, false, "PoolKindTown", false);
    auto townKindLure = MakePrefab<Lure>(RegionObjectType::Settlement, false, "TownKindLure", false);
    const Case cases[] = {
        {"a subclass of the avoided class", Ref<DM::RegionObject>(fortified), true},
        {"the avoided class with another kind", Ref<DM::RegionObject>(poolKindTown), false},
        {"another class with the settlement kind", Ref<DM::RegionObject>(townKindLure), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        region->SpawnObject(c.prefab, C(0, 2));
        EXPECT_EQ(region->GetPath(Cell(0, 0), Cell(0, 2), kAvoidSettlements) != nullptr, c.reachable);
    }
}

TEST_F(ExpeditionRegion, TheStartsOwnObjectNeverBlocks) {
    MakeRegion(1);
    Place(MakePrefab<Obstacle>(RegionObjectType::Obstacle, true), C(0, 0));
    EXPECT_EQ(Route(region->GetPath(Cell(0, 0), Cell(1, 0))), (std::vector<Vector3Int>{C(0, 0), C(1, 0)}));
}

TEST_F(ExpeditionRegion, OnAnOpenBoardEveryRouteIsAChainOfDistancePlusOneCells) {
    MakeRegion(3);
    for (const auto& from : region->allCells()) {
        for (const auto& to : region->allCells()) {
            if (from == to) continue;
            std::vector<Vector3Int> route = Route(region->GetPath(from, to));
            ASSERT_EQ(route.size(), static_cast<size_t>(Region::GetDistance(from->coords(), to->coords()) + 1));
            EXPECT_EQ(route.front(), from->coords());
            EXPECT_EQ(route.back(), to->coords());
            for (size_t i = 1; i < route.size(); ++i) ASSERT_EQ(Region::GetDistance(route[i - 1], route[i]), 1);
        }
    }
}

// Size 1, from (-1, 0, 1) to (0, 1, -1). The start is picked (slot 0 freed);
// its neighbours in direction order are (0, -1, 1) into the freed slot 0
// (g -1, f 4 - 1 = 3), (0, 0, 0) into slot 1 (f 1 - 1 = 0) and (-1, 1, 0) into
// slot 2 (f 1 - 1 = 0). Both candidates lie exactly 1 from the target, so the
// pick ties at f 0 and the earlier slot, the centre, wins; the centre records
// the target (f 0 - 2 = -2), which is picked next and closed with its parent.
TEST_F(ExpeditionRegion, ATieInThePickGoesToTheEarliestSlot) {
    MakeRegion(1);
    EXPECT_EQ(Route(region->GetPath(Cell(-1, 0), Cell(0, 1))), (std::vector<Vector3Int>{C(-1, 0), C(0, 0), C(0, 1)}));
    // The mirror case ties the same way: the centre again, not (1, -1, 0).
    EXPECT_EQ(Route(region->GetPath(Cell(0, 1), Cell(1, -1))), (std::vector<Vector3Int>{C(0, 1), C(0, 0), C(1, -1)}));
}

// Size 2 with a wall (-1, 1, 0), (0, 0, 0), (1, -1, 0) across the middle, from
// (-2, 1, 1) to (1, 0, -1). The start opens (-2, 0, 2), (-1, 0, 1) and
// (-2, 2, 0); (-1, 0, 1) scores lowest (f 3) and the search keeps taking the
// cell nearest the target, round the wall's south end: (0, -1, 1) (f 1.0000002),
// (1, -2, 1) (f 1), (2, -2, 0) (f -0.99999976), (2, -1, -1) (f -4), which
// records the target (f -6). The north way round, through (-1, 2, -1) and
// (0, 1, -1), is four steps; this route is six.
TEST_F(ExpeditionRegion, AroundAWallTheRouteCanBeLongerThanAShortestOne) {
    MakeRegion(2);
    auto rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
    for (Vector3Int p : {C(-1, 1), C(0, 0), C(1, -1)}) Place(rock, p);
    EXPECT_EQ(Route(region->GetPath(Cell(-2, 1), Cell(1, 0))),
              (std::vector<Vector3Int>{C(-2, 1), C(-1, 0), C(0, -1), C(1, -2), C(2, -2), C(2, -1), C(1, 0)}));
}

// Size 2 with seven rocks leaving a corridor round the north rim, from
// (-2, 0, 2) to (2, -1, -1). The start fills slots 0, 1 and 2; the two dead
// ends (-1, 0, 1) and (-1, -1, 2) are picked and free slots 1 and 0, then
// (-2, 1, 1) frees slot 2 and the open set runs empty with the free slots
// [1, 0, 2] (2 on top). Each corridor cell takes the top slot 2 and frees it
// again. At (1, 1, -2), (1, 0, -1) (direction 0) takes slot 2 and (2, 0, -2)
// (direction 1) the next freed slot, 0. Both score f -5, so the pick takes
// slot 0 and the route turns through (2, 0, -2), which records the target.
// (Appending every new cell, or starting the slots over when the set runs
// empty, would turn through (1, 0, -1) instead.)
TEST_F(ExpeditionRegion, ANewOpenCellTakesTheMostRecentlyFreedSlot) {
    MakeRegion(2);
    auto rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
    for (Vector3Int p : {C(-1, 1), C(0, -2), C(0, -1), C(0, 0), C(0, 1), C(1, -2), C(2, -2)}) Place(rock, p);
    EXPECT_EQ(Route(region->GetPath(Cell(-2, 0), Cell(2, -1))),
              (std::vector<Vector3Int>{C(-2, 0), C(-2, 1), C(-2, 2), C(-1, 2), C(0, 2), C(1, 1), C(2, 0), C(2, -1)}));
}

// Size 2 with six rocks, from (-1, 1, 0) to (-2, 0, 2), which lies behind the
// rocks: the only way runs east and round the south rim. The start opens
// (0, 0, 0), (0, 1, -1), (-1, 2, -1) and (-2, 2, 0), all at g -1. (0, 0, 0) is
// picked first and records (1, 0, -1) at g -2. When (0, 1, -1) is picked, the
// still open (1, 0, -1) has g -2, equal to the new tentative score, so it is
// recorded again with (0, 1, -1) as its parent, and the route starts there.
TEST_F(ExpeditionRegion, AnOpenCellIsRecordedAgainWhenItsScoreIsNoBetter) {
    MakeRegion(2);
    auto rock = MakePrefab<Obstacle>(RegionObjectType::Obstacle, true);
    for (Vector3Int p : {C(-2, 1), C(-1, 0), C(0, -1), C(0, 2), C(1, -1), C(1, 1)}) Place(rock, p);
    EXPECT_EQ(Route(region->GetPath(Cell(-1, 1), Cell(-2, 0))),
              (std::vector<Vector3Int>{C(-1, 1), C(0, 1), C(1, 0), C(2, -1), C(2, -2), C(1, -2), C(0, -2), C(-1, -1),
                                       C(-2, 0)}));
}

} // namespace
} // namespace ExpeditionTests
