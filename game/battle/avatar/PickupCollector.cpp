#include "game/battle/avatar/PickupCollector.h"

namespace DM {

ENGINE_DEFINE_TYPE(PickupCollector, "DM") {}

} // namespace DM
