/*
 * Finds a route between two region cells with a best-first search and, on top of it, tells whether
 * a settlement reaches the cells that nothing blocks. A Board is made from a region first and
 * holds its cell list and neighbour indexes; GetPath works on those indexes and turns the result
 * back into cells. The neighbours stay as they stood when the Board was made, while IsPassable
 * reads the objects on the cells anew during each search.
 */
#pragma once
// The region's route search and reachability check as they were first written:
// the open set scanned whole at every pick, no stop at the target, and one
// full search per cell for the reachability check. Kept as the reference the
// faster search is compared with (routes must match cell for cell) and as the
// baseline of the region benchmarks.
#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3Int.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionObjectType.h"

namespace Reference {

// An empty cell is passable. An avoided type matches the object's exact class only, since typeid
// names the most derived one: an object of a class derived from an avoided type still lets the
// route through. Null entries in the list are skipped.
inline bool IsPassable(const DM::RegionCell& cell, const std::vector<const Engine::TypeInfo*>& avoidTypes) {
    const DM::RegionObject* obj = cell.regionObject().get();
    if (!obj) return true;
    if (obj->blocksPath) return false;
    for (const Engine::TypeInfo* avoided : avoidTypes) {
        if (avoided && typeid(*obj) == avoided->CppType()) return false;
    }
    return true;
}

// The cells in creation order with each one's neighbours by direction, as
// the region keeps them.
struct Board {
    explicit Board(const DM::Region& region) : cells(region.allCells()) {
        for (int32_t i = 0; i < cells.Count(); ++i) {
            std::vector<int32_t> around;
            for (const Engine::Vector3Int& d : DM::Region::directions) {
                auto next = region.GetCell(cells[i]->coords() + d);
                // A missing neighbour is kept as -1, so the place in the row still tells the
                // direction. The search uses these numbers to index `cells`, so IndexOf has to
                // agree with the order of allCells().
                around.push_back(next ? DM::Region::IndexOf(*next) : -1);
            }
            neighbors.push_back(std::move(around));
        }
    }
    DM::Region::CellList cells;
    std::vector<std::vector<int32_t>> neighbors;
};

// The route as the first search gives it, or null.
inline std::shared_ptr<DM::Region::CellList> GetPath(const Board& board, const std::shared_ptr<DM::RegionCell>& start,
                                                     const std::shared_ptr<DM::RegionCell>& target,
                                                     const std::vector<const Engine::TypeInfo*>& avoidTypes = {}) {
    enum : uint8_t { Unseen, Open, Closed };
    const DM::Region::CellList& cells = board.cells;
    const auto& neighbors = board.neighbors;
    const std::size_t n = static_cast<std::size_t>(cells.Count());
    std::vector<uint8_t> state(n, Unseen);
    std::vector<int32_t> parent(n, -1);
    std::vector<int32_t> g(n, 0);
    std::vector<float> f(n, 0.0f);
    // Open cells sit in slots, with -1 in an emptied one, and `freed` hands emptied slots out
    // again, last emptied first. After the start leaves slot 0, its first passable neighbour takes
    // slot 0 and the next ones slots 1, 2 and so on.
    std::vector<int32_t> slots;
    std::vector<std::size_t> freed;
    int32_t openCount = 0;
    auto cellAt = [&](int32_t i) -> const DM::RegionCell& { return *cells[i]; };
    auto record = [&](int32_t cell, int32_t from, int32_t score) {
        parent[static_cast<std::size_t>(cell)] = from;
        g[static_cast<std::size_t>(cell)] = score;
        f[static_cast<std::size_t>(cell)] =
            DM::Region::GetHeuristicEstimate(cellAt(cell), *target) + static_cast<float>(score);
    };
    const int32_t first = DM::Region::IndexOf(*start);
    slots.push_back(first);
    openCount = 1;
    state[static_cast<std::size_t>(first)] = Open;
    f[static_cast<std::size_t>(first)] = DM::Region::GetHeuristicEstimate(*start, *target);
    while (openCount > 0) {
        std::size_t pickSlot = slots.size();
        float bestF = std::numeric_limits<float>::max();
        for (std::size_t s = 0; s < slots.size(); ++s) {
            int32_t cell = slots[s];
            // The strict comparison gives a tie to the lowest slot, so the order in which slots
            // are reused decides between equal routes and is part of the result.
            if (cell >= 0 && f[static_cast<std::size_t>(cell)] < bestF) {
                bestF = f[static_cast<std::size_t>(cell)];
                pickSlot = s;
            }
        }
        if (pickSlot == slots.size()) break;
        const int32_t current = slots[pickSlot];
        slots[pickSlot] = -1;
        freed.push_back(pickSlot);
        --openCount;
        state[static_cast<std::size_t>(current)] = Closed;
        // Each step lowers the score by one: the start has 0, its neighbours -1, theirs -2. A cell
        // estimated 5 from the target and reached in two steps gets f = 5 - 2 = 3.
        const int32_t tentative = g[static_cast<std::size_t>(current)] - 1;
        for (int32_t next : neighbors[static_cast<std::size_t>(current)]) {
            if (next < 0) continue;
            const std::size_t at = static_cast<std::size_t>(next);
            if (!IsPassable(cellAt(next), avoidTypes)) continue;
            if (state[at] == Closed) continue;
            if (state[at] != Open) {
                if (!freed.empty()) {
                    slots[freed.back()] = next;
                    freed.pop_back();
                } else {
                    slots.push_back(next);
                }
                state[at] = Open;
                ++openCount;
                record(next, current, tentative);
            } else if (g[at] <= tentative) {
                // An equal score also takes the new parent, so the last tie wins. A stored -3
                // against a tentative -2 moves the cell to the route with fewer steps.
                record(next, current, tentative);
            }
        }
    }
    const int32_t goal = DM::Region::IndexOf(*target);
    // The start is closed before its neighbours are looked at and so never gets a parent. The walk
    // back ends there, and a route from a cell to itself comes out as null.
    if (parent[static_cast<std::size_t>(goal)] < 0) return nullptr;
    std::vector<std::shared_ptr<DM::RegionCell>> reversed;
    for (int32_t cell = goal; cell >= 0; cell = parent[static_cast<std::size_t>(cell)]) reversed.push_back(cells[cell]);
    return std::make_shared<DM::Region::CellList>(
        std::vector<std::shared_ptr<DM::RegionCell>>(reversed.rbegin(), reversed.rend()));
}

// The reachability check as first written: one full search per cell.
inline bool CanSettlementReachAllCells(const DM::Region& region) {
    auto settlement = region.GetClosestObject(Engine::Vector3Int::zero(), {DM::RegionObjectType::Settlement});
    if (!settlement) return true;
    auto source = region.GetCell(settlement->coords());
    const Board board(region);
    for (const auto& cell : region.allCells()) {
        // GetPath gives null when start and target are the same cell, which would read here as
        // unreachable.
        if (cell == source) continue;
        const DM::RegionObject* obj = cell->regionObject().get();
        if (obj && obj->blocksPath) continue;
        if (!GetPath(board, source, cell)) return false;
    }
    return true;
}

} // namespace Reference
