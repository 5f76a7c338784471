#pragma once
// A minimum and a maximum of floats, kept in the order given (a "range" from 5
// to 2 has a negative length). Used as designer settings (a registered record:
// fields min and max) and by ZeRere::Range.
#include <memory>

#include "engine/core/TypeInfo.h"

namespace Kelmo {

class FloatRange {
    ENGINE_TYPE(FloatRange, void)
public:
    float min = 0.0f;
    float max = 0.0f;

    FloatRange() = default;
    FloatRange(float min_, float max_) : min(min_), max(max_) {}

    float length() const { return max - min; }
};

} // namespace Kelmo
