#pragma once
// BlockAmountCondition: passes without a projectile; otherwise compares the block of the ability's
// avatar with the value.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class BlockAmountCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(BlockAmountCondition, PlayerAbilityEffectCondition)
public:
    BlockAmountCondition() = default;

    CompareOp comparison = CompareOp::LessThan;
    int32_t value = 0;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
