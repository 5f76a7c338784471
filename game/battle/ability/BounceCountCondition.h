#pragma once
// BounceCountCondition: passes without a projectile; otherwise compares the bounces of the
// projectile's live path with the value resolved for the ability. A
// projectile never fired has no path (NullReferenceException).
#include <cstdint>
#include <memory>

#include "game/data/VariableReference.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"

namespace DM {

class BounceCountCondition : public PlayerAbilityEffectCondition {
    ENGINE_TYPE(BounceCountCondition, PlayerAbilityEffectCondition)
public:
    BounceCountCondition() = default;

    CompareOp comparison = CompareOp::LessThan;
    std::shared_ptr<VariableReference> value;

    bool CheckCondition(CheckConditionData data) override;
};

} // namespace DM
