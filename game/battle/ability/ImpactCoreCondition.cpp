/*
 * Looks for one beast core among the hit entities; a single core is enough, whatever else was hit.
 * An empty list fails.
 */
#include "game/battle/ability/ImpactCoreCondition.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ImpactCoreCondition, "DM") {}

bool ImpactCoreCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data) || !data.impact) return true;
    for (const Engine::Ref<Entity>& entity : data.impact->hitEntities)
        if (entity && entity->isBeastCore()) return true;  // a destroyed entity counts for nothing
    return false;
}

} // namespace DM
