#pragma once
// ApplyPlayerStatusEffect: gives the ability's avatar a status with an
// amount; the status's duplicate rule decides whether a new one is added or
// an existing one changes. Runs for any event wired to it.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class StatusEffect;

class ApplyPlayerStatusEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ApplyPlayerStatusEffect, UniversalPlayerAbilityEffect)
public:
    ApplyPlayerStatusEffect() = default;

    // Serialized, in this order.
    Engine::Ref<StatusEffect> statusEffectPrefab;
    std::shared_ptr<VariableReference> amount;

    Engine::Task<> Execute() override;
};

} // namespace DM
