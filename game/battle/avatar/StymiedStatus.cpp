/*
 * Registers the marker status with the engine, without serialized fields.
 */
#include "game/battle/avatar/StymiedStatus.h"

namespace DM {

ENGINE_DEFINE_TYPE(StymiedStatus, "DM") {}

} // namespace DM
