#pragma once
// A minimum and a maximum of ints. The constructor orders its two arguments, so
// min <= max for every range built here (fields written later, or read from
// content, are kept as set). A registered record: fields min and max.
#include <cstdint>
#include <memory>

#include "engine/core/TypeInfo.h"

namespace Kelmo {

class IntRange {
    ENGINE_TYPE(IntRange, void)
public:
    int32_t min = 0;
    int32_t max = 0;

    IntRange() = default;
    IntRange(int32_t a, int32_t b) : min(a < b ? a : b), max(a < b ? b : a) {}

    // Wraps on overflow, as the runtime's unchecked arithmetic does.
    int32_t length() const { return static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min)); }

    // A new range with the same two fields.
    std::shared_ptr<IntRange> Copy() const {
        auto copy = std::make_shared<IntRange>();
        copy->min = min;
        copy->max = max;
        return copy;
    }
};

} // namespace Kelmo
