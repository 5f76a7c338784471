#pragma once
// ImpactArenaCondition: passes without a projectile or an impact; otherwise whether the impact hit
// the arena.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ImpactArenaCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ImpactArenaCondition, PlayerAbilityEffectCondition)
public:
    ImpactArenaCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
