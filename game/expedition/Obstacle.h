#pragma once
// Obstacle: a map object that matters through blocksPath; the scene controller
// plays its sound when it refuses a move into it.
#include "engine/audio/EventReference.h"
#include "game/expedition/RegionObject.h"

namespace DM::Expedition {

class Obstacle : public RegionObject {
    ENGINE_TYPE(Obstacle, RegionObject)
public:
    Obstacle() = default;

    Engine::EventReference blockMoveSound;
};

} // namespace DM::Expedition
