#pragma once
// ImpactScaleCondition: passes without a projectile or an impact; otherwise whether some hit
// entity is a beast scale.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ImpactScaleCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ImpactScaleCondition, PlayerAbilityEffectCondition)
public:
    ImpactScaleCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
