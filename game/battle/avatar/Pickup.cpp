#include "game/battle/avatar/Pickup.h"

namespace DM {

ENGINE_DEFINE_TYPE(Pickup, "DM") {}

} // namespace DM
