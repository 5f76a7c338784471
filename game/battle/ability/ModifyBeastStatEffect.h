#pragma once
// ModifyBeastStatEffect: raises, lowers or scales one statistic of the fight's
// beast (strength, defense or aggro). The set is started, not awaited, and
// the counter clamps at 0. Another stat selector does nothing; another mode
// is a NotImplementedException and leaves the stat as it was.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class ModifyBeastStatEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ModifyBeastStatEffect, UniversalPlayerAbilityEffect)
public:
    enum class ModifyMode : int32_t {
        Fixed = 0,       // add `amount`
        Multiplier = 1,  // floor(multiplier x the current amount)
    };

    ModifyBeastStatEffect() = default;

    // 0 strength, 1 defense, 2 aggro.
    int32_t stat = 0;
    ModifyMode mode = ModifyMode::Fixed;
    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);
    float multiplier = 1.0f;

    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
