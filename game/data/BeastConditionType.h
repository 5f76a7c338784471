#pragma once
// BeastConditionType: the conditions a beast can gain; 99 is none.
#include <cstdint>

namespace DM {

enum class BeastConditionType : int32_t {
    Anger = 0,
    Scar = 1,
    Slow = 2,
    Stun = 3,
    Weak = 4,
    None = 99,
};

} // namespace DM
