#pragma once
// Tags a component reference member of a view (a text, a label, a canvas
// group) with how editor tooling should fill it. The running game does not
// read it.
#include <cstdint>

#include "engine/core/PropertyAttribute.h"

namespace Kelmo {

enum class CacheMode : int32_t {
    None = 0,
    // Filled from the object's own components; the mode every view uses.
    Cached = 1,
};

class CachedAttribute : public Engine::PropertyAttribute {
public:
    static constexpr Engine::AttributeUsage usage{Engine::AttributeTargets::Field | Engine::AttributeTargets::Class,
                                                  false, true};

    explicit CachedAttribute(CacheMode mode) : mode(mode) {}

    CacheMode mode;
};

} // namespace Kelmo
