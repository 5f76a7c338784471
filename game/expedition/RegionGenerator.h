#pragma once
// RegionGenerator: builds the region of one visit of the region scene. It
// places the designers' objects rule by rule, each copy on a random cell that
// its prefab's spacing rules allow, then checks that every passable cell can
// be reached from the settlement nearest the centre, and builds again when it
// cannot.
//
// Attempts are bounded (MaxAttempts) and never nest: a rejected region's
// objects are destroyed, and when every attempt fails the last region is kept
// with a warning (its walled-off cells cost the beast a route now and then,
// which it survives; the game goes on). Every problem is a warning.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeInfo.h"
#include "game/expedition/RegionObjectType.h"

namespace DM {

class Region;

// One placement rule: [min, max) copies of the prefab of `type`.
class GenerateObject {
    ENGINE_TYPE(GenerateObject, void)
public:
    GenerateObject() = default;
    GenerateObject(RegionObjectType type_, int32_t min_, int32_t max_) : type(type_), min(min_), max(max_) {}

    RegionObjectType type = RegionObjectType::None;
    // Lower bound of the copy count, inclusive.
    int32_t min = 1;
    // Upper bound of the copy count, exclusive (equal to min: min copies).
    int32_t max = 1;
};

class RegionGenerator : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionGenerator, MonoBehaviour)
public:
    static constexpr int32_t MaxAttempts = 50;

    RegionGenerator() = default;

    // Radius of the region built.
    int32_t size = 5;
    // Placement rules, in the order they are applied.
    std::vector<GenerateObject> objects;

    // A new region with the objects placed, drawn from the scene controller's
    // object prefabs.
    std::shared_ptr<Region> Generate();
    // Every cell that is empty or holds a non-blocking object can be reached
    // from the settlement nearest the origin (true, with a warning, when the
    // region has no settlement).
    static bool CanSettlementReachAllCells(const std::shared_ptr<Region>& region);

private:
    std::shared_ptr<Region> BuildOnce();
    static void DestroyObjects(const Region& region);
};

} // namespace DM
