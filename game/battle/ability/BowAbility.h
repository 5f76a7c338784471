#pragma once
// BowAbility: a bow ability; it spends ammo, a fixed amount or all of it.
#include <cstdint>

#include "game/battle/ability/PlayerAbility.h"

namespace DM {

enum class AmmoCostType : int32_t {
    Fixed = 0,    // baseAmmoCost
    AllAmmo = 1,  // everything in the quiver, at least 1
};

class BowAbility : public PlayerAbility {
    ENGINE_TYPE(BowAbility, PlayerAbility)
public:
    BowAbility() = default;

    // Bow
    AmmoCostType ammoCostType = AmmoCostType::Fixed;
    // Shown for Fixed.
    int32_t baseAmmoCost = 0;

    int32_t ammoCost() { return GetAmmoCost(); }
    // Fixed: baseAmmoCost; AllAmmo: the avatar's ammo, at least 1; otherwise 0.
    int32_t GetAmmoCost();
    // The avatar's ammo.
    int32_t GetWeaponResourceCount() override;
};

} // namespace DM
