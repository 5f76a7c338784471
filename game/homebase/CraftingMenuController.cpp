#include "game/homebase/CraftingMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(CraftingMenuController, "DM") {}

} // namespace DM
