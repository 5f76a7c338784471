/*
 * Registers the angle offset and the delay as fields of the type.
 */
#include "game/battle/ability/ShootModifications.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShootModifications, "DM") {
    type.Field("angleOffset", &ShootModifications::angleOffset);
    type.Field("delay", &ShootModifications::delay);
}

} // namespace DM
