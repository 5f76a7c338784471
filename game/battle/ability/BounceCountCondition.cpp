/*
 * Tests a projectile's bounces so far against a value that is resolved again at each check.
 */
#include "game/battle/ability/BounceCountCondition.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(BounceCountCondition, "DM") {
    type.Field("comparison", &BounceCountCondition::comparison);
    type.Field("value", &BounceCountCondition::value);
}

bool BounceCountCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data)) return true;
    // Taken from the projectile, not from data.movePath, so an event that carries no path can
    // still be checked.
    const std::shared_ptr<MovePath>& path = data.projectile->movePath;
    if (!path) throw Engine::NullReferenceException(name() + ": the projectile has not been fired.");
    return Compare(comparison, path->bounceCount(), Resolve(value, data.ability));
}

} // namespace DM
