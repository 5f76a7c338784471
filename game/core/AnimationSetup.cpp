/*
 * Registers the rig root marker's type with an empty body, listing no fields.
 */
#include "game/core/AnimationSetup.h"

namespace DM {

ENGINE_DEFINE_TYPE(AnimationSetup, "DM") {}

} // namespace DM
