#pragma once
// BeastSpecies: the kinds of beast; 0 is no species.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class BeastSpecies : int32_t {
    None = 0,
    Drake = 1,
    Stag = 2,
    Serpent = 3,
    Golem = 4,
    Wolf = 5,
    Toad = 6,
    Beetle = 7,
};

// The member's name, or the number for a value without one.
Engine::String ToString(BeastSpecies species);

} // namespace DM
