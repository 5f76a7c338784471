/*
 * Registers the abstract effect type with the engine, without serialized fields.
 */
#include "game/battle/avatar/StatusFieldEffect.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusFieldEffect, "DM") {}

} // namespace DM
