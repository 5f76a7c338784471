#include "game/battle/avatar/TileModifier.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileModifier, "DM") {}

} // namespace DM
