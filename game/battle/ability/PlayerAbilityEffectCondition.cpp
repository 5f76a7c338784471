/*
 * Shared arithmetic for the conditions that gate effects: one function compares a measured number
 * with a value, the other reads the number to compare from a reference, using the ability's data
 * and upgrade state.
 */
#include "game/battle/ability/PlayerAbilityEffectCondition.h"

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/data/VariableReference.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayerAbilityEffectCondition, "DM") {}

bool PlayerAbilityEffectCondition::Compare(CompareOp comparison, int32_t measured, int32_t value) {
    switch (comparison) {
        case CompareOp::LessThan:
            return measured < value;
        case CompareOp::LessOrEqual:
            return measured <= value;
        case CompareOp::GreaterThan:
            return measured > value;
        case CompareOp::GreaterOrEqual:
            return measured >= value;
        case CompareOp::Equal:
            return measured == value;
        case CompareOp::DivisibleBy:
            // The remainder keeps the sign of the measured number: 6 by 3 gives 0 and passes, -7
            // by 3 gives -1 and fails. A measured 0 passes for every nonzero value.
            return Engine::Mod(measured, value) == 0;
    }
    return true;
}

int32_t PlayerAbilityEffectCondition::Resolve(const std::shared_ptr<VariableReference>& reference,
                                              const Engine::Ref<PlayerAbility>& ability) {
    // The reference alone is tested; the ability is dereferenced next, so callers must pass a live
    // one.
    if (!reference) throw Engine::NullReferenceException("The condition has no number to read.");
    return reference->GetValue(ability->abilityData, ability->isUpgraded());
}

} // namespace DM
