#pragma once
// How a fight ended; None while it runs. 1 is never set.
#include <cstdint>

namespace DM {

enum class EndCondition : int32_t {
    None = 0,
    PlayerDied = 2,
    BeastFled = 3,
    BeastDefeated = 4,
};

} // namespace DM
