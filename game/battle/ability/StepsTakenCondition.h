#pragma once
// StepsTakenCondition: passes without a projectile; otherwise compares the steps the projectile
// has moved in its current shot with the value.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class StepsTakenCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(StepsTakenCondition, PlayerAbilityEffectCondition)
public:
    StepsTakenCondition() = default;

    CompareOp comparison = CompareOp::LessThan;
    int32_t value = 0;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
