#pragma once
// Selects an easing curve for ZeRere::SmoothType. Any other value eases linearly.
#include <cstdint>

namespace Kelmo {

enum class KeSmooth : int32_t {
    Linear = 0,
    Smooth = 1,
    In = 2,
    Out = 3,
    Overshoot = 4,
};

} // namespace Kelmo
