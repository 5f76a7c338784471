/*
 * Registers the marker status with the engine, with no serialized fields.
 */
#include "game/battle/avatar/DazedStatus.h"

namespace DM {

ENGINE_DEFINE_TYPE(DazedStatus, "DM") {}

} // namespace DM
