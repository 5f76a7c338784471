#pragma once
// AvatarSpawnPoints: on the beast prefab, where the avatar starts (world
// positions). `ambushPoint` is where the avatar of an advantage fight ends
// its intro; older prefabs store it under "point", which still loads.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Vector2.h"

namespace DM {

class AvatarSpawnPoints : public Engine::MonoBehaviour {
    ENGINE_TYPE(AvatarSpawnPoints, MonoBehaviour)
public:
    AvatarSpawnPoints() = default;

    Engine::Vector2 startPoint;
    Engine::Vector2 ambushPoint;
};

} // namespace DM
