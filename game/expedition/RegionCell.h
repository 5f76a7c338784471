#pragma once
// RegionCell: one hex cell of a region: its cube position, its neighbours, the
// map object standing on it and its fog-of-war state.
//
// Visibility states: unexplored (never seen), in sight (canSee, or an object
// that shows through fog), explored out of sight. lastVisibleObj is what the
// player last saw here; a hidden cell keeps it while objects come and go.
//
// A cell belongs to its region and is made by it; once the region is gone,
// region() is null.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3Int.h"

namespace DM {

class Region;
class RegionObject;

class RegionCell {
public:
    RegionCell(Region* region, Engine::Vector3Int coords);
    RegionCell(const RegionCell&) = delete;
    RegionCell& operator=(const RegionCell&) = delete;

    // Raised at the end of every SetVisible.
    Engine::Action<> onChangeVisibility;
    // Raised by every SetObject (before onChangeVisibility).
    Engine::Action<> onChangeObject;

    // The owning region; null once it is gone.
    std::shared_ptr<Region> region() const;
    Engine::Vector3Int coords() const noexcept { return coords_; }
    // The existing neighbours, in direction order (a new list).
    Engine::List<std::shared_ptr<RegionCell>> neighbors() const;
    const Engine::Ref<RegionObject>& regionObject() const noexcept { return regionObject_; }
    bool canSee() const noexcept { return canSee_; }
    bool wasVisible() const noexcept { return wasVisible_; }
    const Engine::Ref<RegionObject>& lastVisibleObj() const noexcept { return lastVisibleObj_; }
    // In sight, or holding an object that shows through fog.
    bool isVisible() const;

    // Sets canSee. A cell first seen with an object queues that cell's
    // becoming-visible hook on the scene controller's reaction tree (it runs on
    // whatever object stands here when the reaction runs). Always remembers the
    // current object as the last seen one and marks the cell as seen.
    void SetVisible(bool value);
    // Puts `obj` (or nothing) on the cell and moves the object's coords here.
    void SetObject(const Engine::Ref<RegionObject>& obj);

    // x times the unit vector at 120 degrees plus y times the one at 60, in
    // single precision; neighbours are 1 apart.
    Engine::Vector2 GetPixelPosition() const noexcept { return pixelPosition_; }
    static Engine::Vector2 ComputePixelPosition(Engine::Vector3Int coords);

private:
    friend class Region;

    Region* region_;
    Engine::Vector3Int coords_;
    Engine::Vector2 pixelPosition_;
    // The position in the region's creation order.
    int32_t index_ = -1;
    std::vector<std::weak_ptr<RegionCell>> neighbors_;
    Engine::Ref<RegionObject> regionObject_;
    bool canSee_ = false;
    bool wasVisible_ = false;
    Engine::Ref<RegionObject> lastVisibleObj_;
};

} // namespace DM
