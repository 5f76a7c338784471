#pragma once
// Triangle: three world-space corners in winding order, the unit the tile
// shattering cuts.
#include "engine/core/Vector3.h"

namespace DM {

struct Triangle {
    Engine::Vector3 a;
    Engine::Vector3 b;
    Engine::Vector3 c;
};

} // namespace DM
