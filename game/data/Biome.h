#pragma once
// Biome: the regions beasts live in; 0 is no biome.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class Biome : int32_t {
    None = 0,
    Forest = 1,
    Marsh = 2,
    Highlands = 3,
    Dunes = 4,
    Tundra = 5,
    Caverns = 6,
    Coast = 7,
    Ruins = 8,
};

// The member's name, or the number for a value without one.
Engine::String ToString(Biome biome);

} // namespace DM
