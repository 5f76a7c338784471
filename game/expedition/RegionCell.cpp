/*
 * Holds one cell's object together with what was last seen of it. SetVisible and SetObject are the
 * two ways in: both refresh the remembered object and then fire the events, so listeners read
 * finished state. In fog the memory can differ from the real object, and Miner relies on that
 * difference. A first sighting queues the object's reaction on the controller's tree instead of
 * running it here.
 */
#include "game/expedition/RegionCell.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

namespace {
constexpr const char* kBecomeVisibleDescription = "A map object comes into sight";

// Degrees to radians in single precision, as the routes depend on: the float product,
// then cosine and sine through double, narrowed.
Engine::Vector2 UnitVector(float degrees) {
    const float radians = degrees * 0.017453292f;
    return {Engine::Mathf::Cos(radians), Engine::Mathf::Sin(radians)};
}
} // namespace

RegionCell::RegionCell(Region* region, Engine::Vector3Int coords)
    : region_(region), coords_(coords), pixelPosition_(ComputePixelPosition(coords)) {}

Engine::Vector2 RegionCell::ComputePixelPosition(Engine::Vector3Int coords) {
    // x runs along 120 degrees and y along 60, both with length 1. Cell (1, -1, 0) lands at about
    // (-1, 0), one unit from the origin.
    static const Engine::Vector2 axisX = UnitVector(120.0f);
    static const Engine::Vector2 axisY = UnitVector(60.0f);
    return static_cast<float>(coords.x) * axisX + static_cast<float>(coords.y) * axisY;
}

std::shared_ptr<Region> RegionCell::region() const {
    if (!region_) return nullptr;
    return Engine::SharedFrom(region_);
}

Engine::List<std::shared_ptr<RegionCell>> RegionCell::neighbors() const {
    Engine::List<std::shared_ptr<RegionCell>> list;
    for (const auto& weak : neighbors_) {
        // The neighbours are held weakly, so cells do not keep each other alive; expired ones are
        // left out.
        if (auto cell = weak.lock()) list.Add(std::move(cell));
    }
    return list;
}

bool RegionCell::isVisible() const {
    if (canSee_) return true;
    RegionObject* obj = regionObject_.get();
    return obj && obj->visibleInFog;
}

void RegionCell::SetVisible(bool value) {
    // Set first, because isVisible() below reads it.
    canSee_ = value;
    if (isVisible() && !wasVisible_ && regionObject_) {
        std::shared_ptr<Region> owner = region();
        if (!owner) throw Engine::InvalidOperationException("A cell whose region is gone cannot come into sight.");
        Engine::Ref<RegionViewController> controller = RegionViewController::I();
        if (!controller)
            throw Engine::NullReferenceException(
                "A map object came into sight, but no region scene controller exists to run its reaction.");
        // The reaction captures the position and a shared region, not this cell, so both are still
        // valid when it runs later.
        const Engine::Vector3Int at = coords_;
        // The hook runs on whatever stands on the cell when the reaction runs.
        controller->reactionTree()->Add(
            [owner, at]() -> std::shared_ptr<Engine::IPromise<>> {
                std::shared_ptr<RegionCell> cell = owner->GetCell(at);
                RegionObject* obj = cell ? cell->regionObject().get() : nullptr;
                if (!obj) return Engine::IPromise<>::Resolved();
                return obj->OnBecomeVisible(owner);
            },
            kBecomeVisibleDescription, Engine::Ref<Engine::Object>(regionObject_));
    }
    lastVisibleObj_ = regionObject_;
    // Keeps a later sighting of this cell from queueing the reaction again.
    wasVisible_ = true;
    onChangeVisibility.Invoke();
}

void RegionCell::SetObject(const Engine::Ref<RegionObject>& obj) {
    regionObject_ = obj;
    RegionObject* placed = obj.get();
    // A removed object keeps its old coords, which is why Region compares the cell's object before
    // emptying a cell.
    if (placed) placed->coords(coords_);
    // A fogged cell keeps its old memory: a pool removed unseen is still remembered as a pool. An
    // object visible in fog updates the memory at once.
    if (canSee_ || (placed && placed->visibleInFog)) lastVisibleObj_ = obj;
    onChangeObject.Invoke();
    onChangeVisibility.Invoke();
}

} // namespace DM
