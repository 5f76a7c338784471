#pragma once
// Lure: a map object the beast heads for as it does for corruption pools;
// stepping onto it only removes it.
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Lure : public RegionObject {
    ENGINE_TYPE(Lure, RegionObject)
public:
    Lure() = default;
};

} // namespace DM::Expedition
