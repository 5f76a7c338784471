/*
 * Goes through the hit list of the impact in the condition data and stops at the first beast
 * scale; an impact with an empty list fails the condition.
 */
#include "game/battle/ability/ImpactScaleCondition.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ImpactScaleCondition, "DM") {}

bool ImpactScaleCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data) || !data.impact) return true;
    for (const Engine::Ref<Entity>& entity : data.impact->hitEntities)
        if (entity && entity->isBeastScale()) return true;  // a destroyed entity counts for nothing
    return false;
}

} // namespace DM
