#pragma once
// RegionObjectType: the kind of a map object, held by each prefab's `type`.
// The map code relies on Beast, CorruptionPool, Settlement, Lure, Tracks, Clue
// and the value 6 (the ritual location avoids it); the others only tell the
// prefab table apart.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class RegionObjectType : int32_t {
    None = 0,
    Beast = 1,
    CorruptionPool = 2,
    Settlement = 3,
    Material = 4,
    Tower = 5,
    Obstacle = 6,
    Lure = 9,
    Tracks = 10,
    Clue = 11,
};

// The member's name, or the number for a value without one.
Engine::String ToString(RegionObjectType type);

} // namespace DM
