/*
 * Registers the bone marker's type with an empty body, listing no fields.
 */
#include "game/core/AnimationBone.h"

namespace DM {

ENGINE_DEFINE_TYPE(AnimationBone, "DM") {}

} // namespace DM
