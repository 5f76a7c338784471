// The region's route search and reachability check against the first,
// whole-board versions (tests/support/expedition/RegionRouteReference.h) on
// many random boards: every route must match cell for cell, every
// reachability answer must agree; and the range query against the cells
// GetCellsInRange lists.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "ExpeditionFixture.h"
#include "engine/core/TypeInfo.h"
#include "game/expedition/Lure.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/Settlement.h"
#include "support/LogCapture.h"
#include "support/expedition/RegionRouteReference.h"

namespace ExpeditionTests {
namespace {

using DM::Region;
using DM::RegionObjectType;

using RouteReference = RegionScene;

TEST_F(RouteReference, RoutesAndReachabilityMatchTheWholeBoardSearchOnRandomBoards) {
    auto rock = MakePrefab<DM::Expedition::Obstacle>(RegionObjectType::Obstacle, true);
    auto town = MakePrefab<DM::Expedition::Settlement>(RegionObjectType::Settlement);
    auto lure = MakePrefab<DM::Expedition::Lure>(RegionObjectType::Lure);
    const std::vector<const Engine::TypeInfo*> none;
    const std::vector<const Engine::TypeInfo*> avoidTowns{&Engine::TypeOf<DM::Expedition::Settlement>()};
    std::mt19937 random(20261219);
    int routesCompared = 0, routesFound = 0, reachabilityRejected = 0;
    for (int board = 0; board < 120; ++board) {
        const int32_t size = static_cast<int32_t>(random() % 8);
        MakeRegion(size);
        // From an open board to a crowded one; towns and lures block nothing.
        const double crowd = 0.1 * static_cast<double>(board % 6);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (const auto& cell : region->allCells()) {
            const double roll = chance(random);
            if (roll < crowd) Place(rock, cell->coords());
            else if (roll < crowd + 0.05) Place(town, cell->coords());
            else if (roll < crowd + 0.10) Place(lure, cell->coords());
        }
        const Reference::Board reference(*region);
        const DM::Region::CellList cells = region->allCells();
        std::uniform_int_distribution<int32_t> pick(0, cells.Count() - 1);
        for (int pair = 0; pair < 30; ++pair) {
            const auto& from = cells[pick(random)];
            const auto& to = pair % 10 == 0 ? from : cells[pick(random)];
            for (const auto* avoid : {&none, &avoidTowns}) {
                SCOPED_TRACE(testing::Message() << "board " << board << " from " << from->coords().x << ","
                                                << from->coords().y << " to " << to->coords().x << "," << to->coords().y);
                const auto expected = Route(Reference::GetPath(reference, from, to, *avoid));
                ASSERT_EQ(Route(region->GetPath(from, to, *avoid)), expected);
                ++routesCompared;
                if (!expected.empty()) ++routesFound;
            }
        }
        // The range query reads the cells of GetCellsInRange in place.
        for (int query = 0; query < 10; ++query) {
            const auto& center = cells[pick(random)];
            const int32_t range = static_cast<int32_t>(random() % static_cast<unsigned>(size + 4)) - 1;
            for (RegionObjectType type : {RegionObjectType::Obstacle, RegionObjectType::Settlement}) {
                bool expected = false;
                for (const auto& cell : region->GetCellsInRange(center->coords(), range))
                    expected = expected || (cell->regionObject() && cell->regionObject()->type == type);
                ASSERT_EQ(region->IsObjectInRange(center->coords(), range, type), expected) << "range " << range;
            }
        }
        Testing::LogCapture log;  // boards without a town warn
        const bool expected = Reference::CanSettlementReachAllCells(*region);
        ASSERT_EQ(DM::RegionGenerator::CanSettlementReachAllCells(region), expected) << "board " << board;
        if (!expected) ++reachabilityRejected;
    }
    // The boards exercise both outcomes of both questions.
    EXPECT_GT(routesFound, routesCompared / 4);
    EXPECT_LT(routesFound, routesCompared);
    EXPECT_GT(reachabilityRejected, 5);
}

} // namespace
} // namespace ExpeditionTests
