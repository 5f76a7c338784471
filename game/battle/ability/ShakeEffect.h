#pragma once
// ShakeEffect: shakes the fight camera by a definition, its intensity scaled
// by an amount that may follow the ability's variables. The shake runs on its
// own; the effect does not wait for it.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/core/ShakeDefinition.h"
#include "game/data/VariableReference.h"

namespace DM {

class ShakeEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ShakeEffect, UniversalPlayerAbilityEffect)
public:
    ShakeEffect() = default;

    Engine::Ref<ShakeDefinition> shakeDefinition;
    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);
    float intensity = 1.0f;

    Engine::Task<> Execute() override;
};

} // namespace DM
