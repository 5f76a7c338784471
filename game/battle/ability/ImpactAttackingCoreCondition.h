#pragma once
// ImpactAttackingCoreCondition: passes without a projectile or an impact; otherwise whether some hit
// entity is a core that one of its beast's attacks names among the entities
// that arm it.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class ImpactAttackingCoreCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(ImpactAttackingCoreCondition, PlayerAbilityEffectCondition)
public:
    ImpactAttackingCoreCondition() = default;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
