#pragma once
// SwordShieldAbility: a sword-and-shield ability; its weapon resource is the avatar's actions.
#include "game/battle/ability/PlayerAbility.h"

namespace DM {

class SwordShieldAbility : public PlayerAbility {
    ENGINE_TYPE(SwordShieldAbility, PlayerAbility)
public:
    SwordShieldAbility() = default;

    // The avatar's actions.
    int32_t GetWeaponResourceCount() override;
};

} // namespace DM
