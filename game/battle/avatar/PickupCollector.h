#pragma once
// PickupCollector: collects the pickups within the avatar's pickup radius.
// Declared ahead here: the avatar only finds it on its object and the fight's
// statistics listen to its collection event; the pickups complete it.
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/Pickup.h"

namespace DM {

class PickupCollector : public Engine::MonoBehaviour {
    ENGINE_TYPE(PickupCollector, MonoBehaviour)
public:
    PickupCollector() = default;

    // Raised with each pickup collected.
    Engine::Action<Engine::Ref<Pickup>> onPickupCollected;
};

} // namespace DM
