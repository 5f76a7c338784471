/*
 * Derives the ammo price of a bow ability from its cost type and the avatar's current ammo.
 */
#include "game/battle/ability/BowAbility.h"

#include <algorithm>

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(BowAbility, "DM") {
    type.Field("ammoCostType", &BowAbility::ammoCostType);
    type.Field("baseAmmoCost", &BowAbility::baseAmmoCost);
}

int32_t BowAbility::GetAmmoCost() {
    switch (ammoCostType) {
        case AmmoCostType::Fixed: return baseAmmoCost;
        // A quiver of 7 costs 7, but an empty one costs 1, more than it holds.
        case AmmoCostType::AllAmmo: return std::max(1, targetAvatar()->ammo()->amount());
        default: return 0;
    }
}

int32_t BowAbility::GetWeaponResourceCount() { return targetAvatar()->ammo()->amount(); }

} // namespace DM
