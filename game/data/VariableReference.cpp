/*
 * Resolves a reference to a number at the moment of the call, from the fixed value, an ability
 * variable or an ability counter. Nothing is cached.
 */
#include "game/data/VariableReference.h"

#include "engine/core/Exceptions.h"
#include "game/data/AbilityData.h"

namespace DM {

ENGINE_DEFINE_TYPE(VariableReference, "DM") {
    type.Field("mode", &VariableReference::mode);
    type.Field("id", &VariableReference::id);
    type.Field("value", &VariableReference::value);
}

int32_t VariableReference::GetValue(const Engine::Ref<AbilityData>& ability, bool upgraded) const {
    switch (mode) {
        case Mode::Value:
            return value;
        case Mode::Variable: {
            std::shared_ptr<AbilityVariable> variable = ability->GetVariable(id);
            // A frozen value wins over the calculation, and upgraded then has no effect.
            if (variable->frozenValue()) return *variable->frozenValue();
            return ability->CalculateVariable(variable, upgraded);
        }
        case Mode::Counter:
            return ability->GetCounter(id)->value();
    }
    // Reached only when mode holds a number outside the enumerators, since each case above
    // returns.
    throw Engine::NotImplementedException("Variable reference mode " +
                                          Engine::String(std::to_string(static_cast<int32_t>(mode))) +
                                          " is not implemented.");
}

} // namespace DM
