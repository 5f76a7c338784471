#pragma once
// Mote: the kinds of mote a beast drops; each stands for a spark type
// (MoteDataLookup). 0 is no mote.
#include <cstdint>

namespace DM {

enum class Mote : int32_t {
    None = 0,
    Ember = 1,
    Frost = 2,
    Storm = 3,
    Venom = 4,
    Stone = 5,
    Bloom = 6,
    Shadow = 7,
    Radiant = 8,
    Tide = 9,
    Gale = 10,
    Iron = 11,
    Arcane = 12,
    Void = 13,
};

} // namespace DM
