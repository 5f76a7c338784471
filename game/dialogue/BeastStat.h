#pragma once
// BeastStat: names one of a beast's fighting statistics, for effects and
// conditions that read or change it.
#include <cstdint>

namespace DM {

enum class BeastStat : int32_t {
    Strength = 0,
    Defense = 1,
    Aggro = 2,
};

} // namespace DM
