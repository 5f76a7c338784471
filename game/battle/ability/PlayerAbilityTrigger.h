#pragma once
// PlayerAbilityTrigger: which event ran a universal effect. The projectile's
// start-move event has no kind; no handler passes 0.
#include <cstdint>

namespace DM {

enum class PlayerAbilityTrigger : int32_t {
    AbilityEnd = 1,
    AbilityStart = 2,
    DealtDamage = 3,
    ProjectileAoeOverlap = 4,
    ProjectileAoeSpawn = 5,
    ProjectileEndMove = 6,
    ProjectileImpact = 7,
    ProjectileTakeStep = 8,
    ProjectilePierce = 9,
    ProjectileGrindBegin = 10,
    ProjectileGrindEnd = 11,
    DaggerAttach = 12,
    DaggerDetach = 13,
    DaggerPickup = 14,
    TurnBegin = 15,
};

} // namespace DM
