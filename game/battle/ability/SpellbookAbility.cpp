/*
 * Reads the charge from the avatar on each call and keeps no copy.
 */
#include "game/battle/ability/SpellbookAbility.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpellbookAbility, "DM") {}

int32_t SpellbookAbility::GetWeaponResourceCount() { return targetAvatar()->charge()->amount(); }

} // namespace DM
