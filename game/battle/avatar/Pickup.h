#pragma once
// Pickup: something lying in the arena that the avatar can collect.
// Declared ahead with what the fight's statistics name (the collected
// object); the pickups complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class Pickup : public Engine::MonoBehaviour {
    ENGINE_TYPE(Pickup, MonoBehaviour)
public:
    Pickup() = default;
};

} // namespace DM
