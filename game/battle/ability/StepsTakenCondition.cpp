/*
 * Gates an effect by distance flown: with LessThan and 3, a projectile at 2 steps passes and one
 * at 3 fails.
 */
#include "game/battle/ability/StepsTakenCondition.h"

#include "game/battle/ability/Projectile.h"

namespace DM {

ENGINE_DEFINE_TYPE(StepsTakenCondition, "DM") {
    type.Field("comparison", &StepsTakenCondition::comparison);
    type.Field("value", &StepsTakenCondition::value);
}

bool StepsTakenCondition::CheckCondition(CheckConditionData data) {
    // Must come first, since the comparison reads through the projectile.
    if (NoProjectile(data)) return true;
    return Compare(comparison, data.projectile->stepsMoved, value);
}

} // namespace DM
