/*
 * Supplies the pickup radius as the stat to change; the base class handles the modifiers and
 * faults on null.
 */
#include "game/battle/ability/ModifyPickupRadiusEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyPickupRadiusEffect, "DM") {}

std::shared_ptr<PlayerStat> ModifyPickupRadiusEffect::StatOf(Avatar& avatar) const { return avatar.pickupRadius(); }

} // namespace DM
