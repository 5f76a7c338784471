#include "game/homebase/ExpeditionDetailsMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(ExpeditionDetailsMenuController, "DM") {}

} // namespace DM
