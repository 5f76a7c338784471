#pragma once
// ShootModifications: per-shot tweaks of a projectile, written by the spawning
// ability for each projectile of a volley.
#include "engine/core/TypeInfo.h"

namespace DM {

class ShootModifications {
    ENGINE_TYPE(ShootModifications, void)
public:
    // Degrees added to the aimed angle.
    float angleOffset = 0.0f;
    // Seconds of engine time waited between Shoot and launch.
    float delay = 0.0f;
};

} // namespace DM
