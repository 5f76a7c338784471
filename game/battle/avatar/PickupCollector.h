#pragma once
// PickupCollector: collects the pickups within the avatar's pickup radius.
// Declared ahead here: the avatar only finds it on its object; the pickups
// complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class PickupCollector : public Engine::MonoBehaviour {
    ENGINE_TYPE(PickupCollector, MonoBehaviour)
public:
    PickupCollector() = default;
};

} // namespace DM
