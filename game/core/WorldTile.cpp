#include "game/core/WorldTile.h"

namespace DM {

ENGINE_DEFINE_TYPE(WorldTile, "DM") {}

} // namespace DM
