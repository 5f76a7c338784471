#pragma once
// ModifyAbilityCounterEffect: changes one counter of its ability (set, add,
// subtract, multiply or divide by `amount`). Nothing is raised: readers see
// the new value at their next read; the ability resets its counters when it
// ends.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/core/ModifyInt.h"
#include "game/data/VariableReference.h"

namespace DM {

class ModifyAbilityCounterEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ModifyAbilityCounterEffect, UniversalPlayerAbilityEffect)
public:
    ModifyAbilityCounterEffect() = default;

    // Only its id is read: it names the counter.
    const std::shared_ptr<VariableReference>& counter() const { return counter_; }
    void counter(std::shared_ptr<VariableReference> value) { counter_ = std::move(value); }
    ModifyOp operation() const { return operation_; }
    void operation(ModifyOp value) { operation_ = value; }
    int32_t amount() const { return amount_; }
    void amount(int32_t value) { amount_ = value; }

    Engine::Task<> Execute() override;

private:
    std::shared_ptr<VariableReference> counter_ = std::make_shared<VariableReference>(VariableReference::Mode::Counter);
    ModifyOp operation_ = ModifyOp::Set;
    int32_t amount_ = 1;
};

} // namespace DM
