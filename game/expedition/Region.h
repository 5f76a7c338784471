#pragma once
// Region: the hex map of one visit of the region scene: a hexagon of `size`
// rings of cells around the origin in cube coordinates (x + y + z = 0), each
// cell holding at most one map object. Cells are made in the order of
// GetCoordsInRange around the origin (x ascending, then y); every list and
// every tie follows that order.
//
// GetPath is the beast's route and the generator's reachability test. The map
// beast walks exactly the route it returns, so its rules are fixed, tie-breaks
// included: step cost -1 (among cells near the target it favours those far
// from the start), an open set kept in slots where an added cell takes the
// most recently freed slot, and a pick of the smallest f, the earliest slot
// among equal ones. Routes are valid chains of passable cells, not always
// shortest ones. The search stops when it picks the target: a picked cell's
// parent chain never changes after, so the route is the one a search of the
// whole board would give.
//
// Create regions with std::make_shared: cells hand the region to the hooks of
// the objects on them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3Int.h"
#include "engine/promise/Promise.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionObjectType.h"
#include "game/state/RegionStats.h"

namespace DM {

class RegionObject;

class Region : public Engine::Shared {
public:
    using CellList = Engine::List<std::shared_ptr<RegionCell>>;

    // The six neighbour offsets, in the order every walk visits them.
    static constexpr std::array<Engine::Vector3Int, 6> directions{{
        {0, -1, 1}, {1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {-1, 1, 0}, {-1, 0, 1},
    }};

    // A negative size is an ArgumentOutOfRangeException.
    explicit Region(int32_t size);
    ~Region() override;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    int32_t size() const noexcept { return size_; }
    const std::shared_ptr<RegionStats>& stats() const noexcept { return stats_; }
    // Every cell by position, in creation order.
    const Engine::Dictionary<Engine::Vector3Int, std::shared_ptr<RegionCell>>& cells() const noexcept { return cells_; }

    // The cell at the position; null when there is none.
    std::shared_ptr<RegionCell> GetCell(Engine::Vector3Int coords) const;
    // Every cell in creation order (a new list).
    CellList allCells() const;
    // Valid positions center + (x, y, -x-y) with |x|, |y|, |x + y| <= range,
    // x ascending then y; empty for a negative range.
    Engine::List<Engine::Vector3Int> GetCoordsInRange(Engine::Vector3Int center, int32_t range) const;
    CellList GetCellsInRange(Engine::Vector3Int center, int32_t range) const;
    bool IsObjectInRange(Engine::Vector3Int center, int32_t range, RegionObjectType type) const;
    // The objects of the type, in cell creation order.
    Engine::List<Engine::Ref<RegionObject>> GetAllObjectsOfType(RegionObjectType type) const;
    int32_t GetObjectCount(RegionObjectType type) const;
    // The object of one of the types nearest to `coords` (hex distance); ties
    // go to the first cell in creation order. Null when none matches.
    Engine::Ref<RegionObject> GetClosestObject(Engine::Vector3Int coords, const std::vector<RegionObjectType>& types) const;
    // The largest of the three coordinate differences.
    static int32_t GetDistance(Engine::Vector3Int a, Engine::Vector3Int b);
    bool IsValidCoords(Engine::Vector3Int coords) const;

    // A copy of the prefab (no parent), deactivated, on the cell at `coords`.
    Engine::Ref<RegionObject> SpawnObject(const Engine::Ref<RegionObject>& prefab, Engine::Vector3Int coords);
    // Empties the object's cell, then puts it on the cell at `coords`.
    void MoveObject(const Engine::Ref<RegionObject>& obj, Engine::Vector3Int coords);
    // Empties the object's cell and returns its OnDestroyed hook. The game
    // object is kept: the views let it go.
    std::shared_ptr<Engine::IPromise<>> DestroyObject(const Engine::Ref<RegionObject>& obj);

    // The route from start to target (both included), or null when the target
    // is unreachable, excluded or the start itself. Cells whose object blocks
    // paths, or whose object's exact class is one of `avoidTypes`, are not
    // entered; the start's own object is never tested.
    std::shared_ptr<CellList> GetPath(const std::shared_ptr<RegionCell>& start, const std::shared_ptr<RegionCell>& target,
                                      const std::vector<const Engine::TypeInfo*>& avoidTypes = {}) const;
    // Which cells (by creation order) a walk from `source` reaches through
    // cells without a path-blocking object; the source is reached whatever
    // stands on it. Exactly the cells GetPath(source, cell) finds a route to,
    // plus the source itself.
    std::vector<bool> ReachableFrom(const RegionCell& source) const;
    // The position of a cell in creation order.
    static int32_t IndexOf(const RegionCell& cell) noexcept { return cell.index_; }
    // Squared distance of the two cells' pixel positions, in single precision.
    static float GetHeuristicEstimate(const RegionCell& a, const RegionCell& b);

private:
    // The cell at `coords`; ArgumentException when there is none.
    const std::shared_ptr<RegionCell>& CellAt(Engine::Vector3Int coords) const;
    bool IsPassable(const RegionCell& cell, const std::vector<const Engine::TypeInfo*>& avoidTypes) const;
    // The creation-order position of the cell at `coords`; -1 off the board.
    int32_t IndexAt(Engine::Vector3Int coords) const noexcept;

    int32_t size_;
    std::shared_ptr<RegionStats> stats_;
    Engine::Dictionary<Engine::Vector3Int, std::shared_ptr<RegionCell>> cells_;
    // The cells in creation order, and each one's neighbour positions in that
    // order by direction (-1 where the board ends).
    std::vector<std::shared_ptr<RegionCell>> order_;
    std::vector<std::array<int32_t, 6>> neighborIndex_;
    // Creation-order positions by (x + size, y + size), -1 where no cell is.
    std::vector<int32_t> denseIndex_;
};

} // namespace DM
