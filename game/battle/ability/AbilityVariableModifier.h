#pragma once
// AbilityVariableModifier: adjusts one of its ability's variables whenever it
// is calculated. Modifiers sit on the ability's root object and apply in the
// order of sortOrder (lower first). Declared ahead here with the sort key and
// the adjustment the ability calls; the ability effects complete it with its
// operations and operand sources.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"

namespace DM {

class AbilityVariableModifier : public Engine::MonoBehaviour {
    ENGINE_TYPE(AbilityVariableModifier, MonoBehaviour)
public:
    // Determines when this modifier is applied relative to other modifiers. Lower numbers go first.
    int32_t order = 0;
    int32_t sortOrder() const { return order; }

    // May replace `value` when `variableId` names the modifier's variable.
    virtual void ApplyModifier(const Engine::String& variableId, int32_t& value) = 0;

protected:
    AbilityVariableModifier() = default;
};

} // namespace DM
