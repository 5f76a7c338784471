#pragma once
// ScaleAoeEffect: multiplies the scale of the ability's area data, the one
// record every projectile of the ability shares, so every later flash of the
// shot uses the new scale and repeated runs compound. The ability resets the
// scale to 1 when an ability starts and ends.
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class ScaleAoeEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ScaleAoeEffect, UniversalPlayerAbilityEffect)
public:
    ScaleAoeEffect() = default;

    // This is multiplied by the current scale.
    std::shared_ptr<VariableReference> scaleMultiplier = std::make_shared<VariableReference>(1);
    float scale = 1.0f;

    // scale = scale x (float(scaleMultiplier) x scale), in that grouping.
    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
