#pragma once
// RegionCompleteException: ends a region from inside a reaction. A map object's
// hook returns a promise rejected with it; the scene controller then clears the
// reaction tree and completes the region with `endCondition`.
#include <cstdint>

#include "engine/core/Exceptions.h"

namespace DM {

enum class RegionEndCondition : int32_t {
    Failed = 2,    // the map beast reached a settlement
    Fight = 3,     // the player chose to fight
    Ambushed = 4,  // the fight after an ambush
};

// The member's name, or the number for a value without one.
Engine::String ToString(RegionEndCondition condition);

class RegionCompleteException : public Engine::Exception {
public:
    explicit RegionCompleteException(RegionEndCondition condition)
        : Engine::Exception("The region is complete."), endCondition(condition) {}
    const char* TypeName() const noexcept override { return "RegionCompleteException"; }

    RegionEndCondition endCondition;
};

} // namespace DM
