#pragma once
// PlayerAbilityEffectCondition: the base of the components that gate the
// effects on their object. Each effect asks every condition of its object,
// combining the answers by its own conditionMode.
#include <cstdint>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "game/battle/ability/CheckConditionData.h"

namespace DM {

struct VariableReference;

// How a measured number is compared with a value. Other values always pass.
enum class CompareOp : int32_t {
    LessThan = 0,
    LessOrEqual = 1,
    GreaterThan = 2,
    GreaterOrEqual = 3,
    Equal = 4,
    DivisibleBy = 5,  // the truncating remainder is 0
};

class PlayerAbilityEffectCondition : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityEffectCondition, MonoBehaviour)
public:
    virtual bool CheckCondition(CheckConditionData data) = 0;

    // DivisibleBy by 0 is a DivideByZeroException (data never asks for it).
    static bool Compare(CompareOp comparison, int32_t measured, int32_t value);

protected:
    PlayerAbilityEffectCondition() = default;

    // No projectile: none, or one destroyed since.
    static bool NoProjectile(const CheckConditionData& data) { return !data.projectile; }
    // The reference's number for the ability's data and upgrade state; a
    // missing reference is a NullReferenceException.
    static int32_t Resolve(const std::shared_ptr<VariableReference>& reference,
                           const Engine::Ref<PlayerAbility>& ability);
};

} // namespace DM
