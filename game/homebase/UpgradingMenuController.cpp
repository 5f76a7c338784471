#include "game/homebase/UpgradingMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(UpgradingMenuController, "DM") {}

} // namespace DM
