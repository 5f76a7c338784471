#pragma once
// WorldTile: a scene marker component without behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class WorldTile : public Engine::MonoBehaviour {
    ENGINE_TYPE(WorldTile, MonoBehaviour)
public:
    WorldTile() = default;
};

} // namespace DM
