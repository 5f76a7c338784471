#pragma once
// ImpactCoreCondition: passes without a projectile or an impact; otherwise whether some hit
// entity is a beast core.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ImpactCoreCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ImpactCoreCondition, PlayerAbilityEffectCondition)
public:
    ImpactCoreCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
