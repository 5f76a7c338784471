#pragma once
// IncreaseRampageCounter: gives the fight's rampage counter more rounds
// (it may rise above its maximum). The gain is started, not awaited.
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class IncreaseRampageCounter : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(IncreaseRampageCounter, UniversalPlayerAbilityEffect)
public:
    IncreaseRampageCounter() = default;

    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);

    Engine::Task<> Execute() override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
