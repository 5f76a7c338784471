#pragma once
// ImpactNonDamageableCondition: passes without a projectile or an impact; otherwise whether the impact
// could do no damage and did not hit the arena either.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ImpactNonDamageableCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ImpactNonDamageableCondition, PlayerAbilityEffectCondition)
public:
    ImpactNonDamageableCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
