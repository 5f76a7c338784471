#pragma once
// AoeData: the area of effect a projectile carries: which prefab, when the
// shot uses it, and the scale of a carried instance.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class AreaOfEffect;

// When a shot uses its area.
enum class AoeBehavior : int32_t {
    None = 0,            // never automatically
    FirstImpact = 1,     // flashed at the shot's first impact
    EveryImpact = 2,     // flashed at every impact
    StepInterval = 3,    // flashed wherever the steps moved are a multiple of stepInterval
    Carried = 4,         // instantiated once under the shot, along its direction, scaled by scale
    EndOfMove = 5,       // flashed where the shot stops
};

class AoeData {
    ENGINE_TYPE(AoeData, void)
public:
    AoeData() = default;
    // scale 1. A step interval below 1 for StepInterval is an ArgumentOutOfRangeException.
    AoeData(Engine::Ref<AreaOfEffect> prefab, AoeBehavior behavior, int32_t stepInterval);

    Engine::Ref<AreaOfEffect> prefab;
    AoeBehavior behavior = AoeBehavior::None;
    // Shown only for StepInterval, which needs it to be at least 1.
    int32_t stepInterval = 0;
    // Multiplies the local scale of the instantiated area.
    float scale = 1.0f;

private:
    // A read record must meet the constructor's rule (a content error otherwise).
    void Validate();
};

} // namespace DM
