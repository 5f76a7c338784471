#include "game/battle/avatar/WeaponViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(WeaponViewController, "DM") {}

} // namespace DM
