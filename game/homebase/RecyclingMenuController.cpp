#include "game/homebase/RecyclingMenuController.h"

namespace DM {

ENGINE_DEFINE_TYPE(RecyclingMenuController, "DM") {}

} // namespace DM
