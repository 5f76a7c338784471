#pragma once
// BuildupConditionEffect: builds up one condition on the fight's beast, by a
// fixed amount or by a share of the beast's level (rounded down), and waits
// until the beast has finished the buildup (a condition it gains included).
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/BeastConditionType.h"
#include "game/data/VariableReference.h"

namespace DM {

class BuildupConditionEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(BuildupConditionEffect, UniversalPlayerAbilityEffect)
public:
    // Other values build up 0.
    enum class AmountMode : int32_t {
        Fixed = 0,       // `amount` resolved
        BeastLevel = 1,  // floor(levelMultiplier x the beast's level)
    };

    BuildupConditionEffect() = default;

    BeastConditionType conditionType = static_cast<BeastConditionType>(0);
    AmountMode amountMode = AmountMode::Fixed;
    // The buildup in mode Fixed; designers must set it.
    std::shared_ptr<VariableReference> amount;
    float levelMultiplier = 1.0f;

    // Needs the fight's beast and, for BeastLevel, its stats.
    int32_t CalculateBuildup() const;
    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
