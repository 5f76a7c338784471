/*
 * Reads the amount of actions from the avatar on each call, keeping no copy.
 */
#include "game/battle/ability/SwordShieldAbility.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(SwordShieldAbility, "DM") {}

int32_t SwordShieldAbility::GetWeaponResourceCount() { return targetAvatar()->actions()->amount(); }

} // namespace DM
