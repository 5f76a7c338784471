#pragma once
// SpellbookAbility: a spellbook ability; its weapon resource is the avatar's charge.
#include "game/battle/ability/PlayerAbility.h"

namespace DM {

class SpellbookAbility : public PlayerAbility {
    ENGINE_TYPE(SpellbookAbility, PlayerAbility)
public:
    SpellbookAbility() = default;

    // The avatar's charge.
    int32_t GetWeaponResourceCount() override;
};

} // namespace DM
