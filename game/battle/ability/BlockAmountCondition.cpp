/*
 * Reads the avatar's block anew at each check and compares it with a fixed number.
 */
#include "game/battle/ability/BlockAmountCondition.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BlockAmountCondition, "DM") {
    type.Field("comparison", &BlockAmountCondition::comparison);
    type.Field("value", &BlockAmountCondition::value);
}

bool BlockAmountCondition::CheckCondition(CheckConditionData data) {
    // Returning here also means the ability and its avatar are not needed without a projectile.
    if (NoProjectile(data)) return true;
    const int32_t block = data.ability->targetAvatar()->entity()->block()->amount();
    return Compare(comparison, block, value);
}

} // namespace DM
