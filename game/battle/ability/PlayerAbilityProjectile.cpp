/*
 * Registers the fifteen settings of the projectile record with the engine's type system, giving
 * each a name and a pointer to its member.
 */
#include "game/battle/ability/PlayerAbilityProjectile.h"

#include "game/battle/ability/Projectile.h"

namespace DM {

// The pointer is checked when this is built but the string is not: renaming a member leaves its
// registered name as it was, and a newly added member stays unregistered until it gets a line
// here.
ENGINE_DEFINE_TYPE(PlayerAbilityProjectile, "DM") {
    type.Field("projectilePrefab", &PlayerAbilityProjectile::projectilePrefab);
    type.Field("destroyAfterUse", &PlayerAbilityProjectile::destroyAfterUse);
    type.Field("repeatMode", &PlayerAbilityProjectile::repeatMode);
    type.Field("repeatCount", &PlayerAbilityProjectile::repeatCount);
    type.Field("chargePerRepeat", &PlayerAbilityProjectile::chargePerRepeat);
    type.Field("delayPerRepeat", &PlayerAbilityProjectile::delayPerRepeat);
    type.Field("angleShape", &PlayerAbilityProjectile::angleShape);
    type.Field("angleBetweenProjectiles", &PlayerAbilityProjectile::angleBetweenProjectiles);
    type.Field("isAoe", &PlayerAbilityProjectile::isAoe);
    // Registered as a shared pointer, like collisionModifier below; both start out pointing at a
    // default record, even while isAoe and doesModifyCollision are clear.
    type.Field("aoeData", &PlayerAbilityProjectile::aoeData);
    type.Field("speedMultiplier", &PlayerAbilityProjectile::speedMultiplier);
    type.Field("shootDelay", &PlayerAbilityProjectile::shootDelay);
    type.Field("continuesAfterImpact", &PlayerAbilityProjectile::continuesAfterImpact);
    type.Field("doesModifyCollision", &PlayerAbilityProjectile::doesModifyCollision);
    type.Field("collisionModifier", &PlayerAbilityProjectile::collisionModifier);
}

} // namespace DM
