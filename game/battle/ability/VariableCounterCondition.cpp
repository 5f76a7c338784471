/*
 * Tests a variable against a fixed number: with LessThan and 3, a variable at 2 passes.
 */
#include "game/battle/ability/VariableCounterCondition.h"

namespace DM {

ENGINE_DEFINE_TYPE(VariableCounterCondition, "DM") {
    type.Field("variable", &VariableCounterCondition::variable);
    type.Field("comparison", &VariableCounterCondition::comparison);
    type.Field("value", &VariableCounterCondition::value);
}

bool VariableCounterCondition::CheckCondition(CheckConditionData data) {
    // Resolved at each check, so no earlier result is reused.
    return Compare(comparison, Resolve(variable, data.ability), value);
}

} // namespace DM
