/*
 * Registers the shake asset's four tuning values with the engine's type system, under their own
 * field names.
 */
#include "game/core/ShakeDefinition.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShakeDefinition, "DM") {
    type.Field("duration", &ShakeDefinition::duration);
    type.Field("amplitude", &ShakeDefinition::amplitude);
    type.Field("frequency", &ShakeDefinition::frequency);
    type.Field("falloff", &ShakeDefinition::falloff);
}

} // namespace DM
