#pragma once
// MotePickup: a mote lying in the arena. Collected, it flies to the collector
// (faster as it goes), fades and grows on arrival, and only then counts into
// the fight's collected motes.
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/avatar/Pickup.h"
#include "game/data/Mote.h"

namespace DM {

class MotePickup : public Pickup {
    ENGINE_TYPE(MotePickup, Pickup)
public:
    MotePickup() = default;

    // Serialized.
    Mote mote = Mote::None;
    // Seconds of the fade and growth on arrival.
    float vanishDuration = 0.4f;
    // Distance to the collector at which the mote has arrived.
    float collectRadius = 10.0f;
    // Time scale of the flight.
    float attractDuration = 0.4f;

    // Found in Awake.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> spriteRenderers;
    // The collector's transform.
    Engine::Ref<Engine::Transform> target;

    // Starts the flight; completes at once (the mote cannot be collected twice).
    Engine::Task<> OnPickup(Engine::Ref<Entity> collector) override;

protected:
    void Awake() override;

private:
    Engine::Coroutine PickupCo();
};

} // namespace DM
