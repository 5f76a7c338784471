#pragma once
// Tracks: left by the map beast on every cell it leaves.
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Tracks : public RegionObject {
    ENGINE_TYPE(Tracks, RegionObject)
public:
    Tracks() = default;
};

} // namespace DM::Expedition
