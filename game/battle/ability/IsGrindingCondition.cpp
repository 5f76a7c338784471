/*
 * Reads the projectile's isGrinding flag at the moment of the check, so two checks during one
 * flight can differ.
 */
#include "game/battle/ability/IsGrindingCondition.h"

#include "game/battle/ability/Projectile.h"

namespace DM {

ENGINE_DEFINE_TYPE(IsGrindingCondition, "DM") {}

bool IsGrindingCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data)) return true;
    return data.projectile->isGrinding;
}

} // namespace DM
