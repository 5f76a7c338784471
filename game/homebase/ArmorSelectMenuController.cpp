#include "game/homebase/ArmorSelectMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorSelectMenuController, "DM") {}

} // namespace DM
