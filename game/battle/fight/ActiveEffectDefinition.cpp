/*
 * Registers an asset type that declares no fields to read.
 */
#include "game/battle/fight/ActiveEffectDefinition.h"

namespace DM {

ENGINE_DEFINE_TYPE(ActiveEffectDefinition, "DM") {}

} // namespace DM
