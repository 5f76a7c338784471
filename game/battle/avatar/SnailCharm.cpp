#include "game/battle/avatar/SnailCharm.h"

namespace DM {

ENGINE_DEFINE_TYPE(SnailCharm, "DM") {}

} // namespace DM
