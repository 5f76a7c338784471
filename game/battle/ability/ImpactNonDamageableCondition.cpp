/*
 * An impact with no remaining hit entities can do no damage, so it passes unless it struck the
 * arena.
 */
#include "game/battle/ability/ImpactNonDamageableCondition.h"

#include "game/battle/ability/ImpactRecord.h"

namespace DM {

ENGINE_DEFINE_TYPE(ImpactNonDamageableCondition, "DM") {}

bool ImpactNonDamageableCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data) || !data.impact) return true;
    return !data.impact->canDoDamage() && !data.impact->didHitArena;
}

} // namespace DM
