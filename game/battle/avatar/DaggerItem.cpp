#include "game/battle/avatar/DaggerItem.h"

#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerItem, "DM") {}

} // namespace DM
