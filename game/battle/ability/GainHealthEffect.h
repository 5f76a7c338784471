#pragma once
// GainHealthEffect: heals the avatar's entity by `amount` on any event; the
// gain is started, not awaited (health stops at its maximum).
#include <memory>

#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class GainHealthEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(GainHealthEffect, UniversalPlayerAbilityEffect)
public:
    GainHealthEffect() = default;

    // Serialized.
    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);

    Engine::Task<> Execute() override;
};

} // namespace DM
