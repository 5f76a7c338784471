#include "game/homebase/WeaponSelectMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(WeaponSelectMenuController, "DM") {}

} // namespace DM
