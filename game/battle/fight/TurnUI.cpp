#include "game/battle/fight/TurnUI.h"

namespace DM {

ENGINE_DEFINE_TYPE(TurnUI, "DM") {}

} // namespace DM
