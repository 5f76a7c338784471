#pragma once
// ActiveEffectDefinition: an empty designer data asset kept beside the areas
// of effect; it has no fields and no behaviour.
#include "engine/assets/ScriptableObject.h"

namespace DM {

class ActiveEffectDefinition : public Engine::ScriptableObject {
    ENGINE_TYPE(ActiveEffectDefinition, ScriptableObject)
public:
    ActiveEffectDefinition() = default;
};

} // namespace DM
