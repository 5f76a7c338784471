/*
 * Registers the variable and counter fields, picks base values and freezes calculated ones.
 */
#include "game/data/AbilityVariable.h"

#include "game/data/AbilityData.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityVariable, "DM") {
    type.Field("id", &AbilityVariable::id);
    type.Field("baseValue", &AbilityVariable::baseValue);
    type.Field("upgradedBaseValue", &AbilityVariable::upgradedBaseValue);
    type.Field("type", &AbilityVariable::type);
}

ENGINE_DEFINE_TYPE(AbilityCounter, "DM") {
    type.Field("id", &AbilityCounter::id);
    type.Field("startValue", &AbilityCounter::startValue);
}

int32_t AbilityVariable::GetBaseValue(bool upgraded) const {
    // With base 3 and upgraded 5, an upgraded ability reads 5; with upgraded -1 it reads 3, so -1
    // cannot serve as a real upgraded value.
    return upgraded && upgradedBaseValue != -1 ? upgradedBaseValue : baseValue;
}

void AbilityVariable::Freeze(const Engine::Ref<AbilityData>& ability, bool upgraded) {
    // Normally this same variable; the ability's own entry decides the value.
    frozenValue_ = ability->CalculateVariable(ability->GetVariable(id), upgraded);
}

} // namespace DM
