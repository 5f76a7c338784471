/*
 * Tests the arena flag alone, so an impact that struck both the arena and entities passes too.
 */
#include "game/battle/ability/ImpactArenaCondition.h"

#include "game/battle/ability/ImpactRecord.h"

namespace DM {

ENGINE_DEFINE_TYPE(ImpactArenaCondition, "DM") {}

bool ImpactArenaCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data) || !data.impact) return true;
    return data.impact->didHitArena;
}

} // namespace DM
