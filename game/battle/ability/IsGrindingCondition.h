#pragma once
// IsGrindingCondition: passes without a projectile; otherwise whether the projectile is grinding
// now.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class IsGrindingCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(IsGrindingCondition, PlayerAbilityEffectCondition)
public:
    IsGrindingCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
