#pragma once
// SpawnRelationship: one spacing rule of a map object prefab. When the
// generator places the prefab, every object of `type` already on the board
// must be at least `distance` cells away (hex distance).
#include <cstdint>

#include "engine/core/TypeInfo.h"
#include "game/expedition/RegionObjectType.h"

namespace DM {

class SpawnRelationship {
    ENGINE_TYPE(SpawnRelationship, void)
public:
    SpawnRelationship() = default;
    SpawnRelationship(int32_t distance_, RegionObjectType type_) : distance(distance_), type(type_) {}

    int32_t distance = 0;
    RegionObjectType type = RegionObjectType::None;
};

} // namespace DM
