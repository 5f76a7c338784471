/*
 * Implements an effect condition that compares a projectile's tag with one serialized field.
 */
#include "game/battle/ability/ProjectileTag.h"

#include "game/battle/ability/Projectile.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileTag, "DM") { type.Field("tag", &ProjectileTag::tag); }

bool ProjectileTag::CheckCondition(CheckConditionData data) {
    // Returning early also keeps the next line from dereferencing an absent projectile.
    if (NoProjectile(data)) return true;
    return data.projectile->CompareTag(tag);
}

} // namespace DM
