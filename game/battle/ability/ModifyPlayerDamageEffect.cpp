/*
 * Supplies the damage stat to the base class, which does the adding and removing of modifiers.
 */
#include "game/battle/ability/ModifyPlayerDamageEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyPlayerDamageEffect, "DM") {}

std::shared_ptr<PlayerStat> ModifyPlayerDamageEffect::StatOf(Avatar& avatar) const { return avatar.damage(); }

} // namespace DM
