#pragma once
// VariableCounterCondition: always evaluated, projectile or not: compares the variable, resolved for
// the ability, with the value.
#include <cstdint>
#include <memory>

#include "game/data/VariableReference.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class VariableCounterCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(VariableCounterCondition, PlayerAbilityEffectCondition)
public:
    VariableCounterCondition() = default;

    std::shared_ptr<VariableReference> variable;
    CompareOp comparison = CompareOp::LessThan;
    int32_t value = 0;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
