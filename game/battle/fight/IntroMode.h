#pragma once
// The opening of a fight, kept as an int in the set-up data.
#include <cstdint>

namespace DM {

enum class IntroMode : int32_t {
    None = 0,      // a quest tutorial: no opening plan, no banner
    Standard = 1,  // the beast opens with its standard plan; a banner names it
    Advantage = 2, // the player started the fight: ambush intro and charge bonus
};

} // namespace DM
