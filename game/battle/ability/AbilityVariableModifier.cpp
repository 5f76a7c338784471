#include "game/battle/ability/AbilityVariableModifier.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityVariableModifier, "DM") { type.Field("order", &AbilityVariableModifier::order); }

} // namespace DM
