#pragma once
// Pickup: something lying in the arena that the avatar collects by moving
// past it (motes, thrown daggers, dropped items).
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "kelmo/containers/FloatRange.h"

namespace DM {

class Entity;

class Pickup : public Engine::MonoBehaviour {
    ENGINE_TYPE(Pickup, MonoBehaviour)
public:
    // Serialized: seconds of each MoveTo flight, drawn anew for each move.
    Kelmo::FloatRange moveDuration;

    // Collects the pickup for the collector (the collecting avatar's entity).
    Engine::Task<> PickUp(Engine::Ref<Entity> collector);
    // Fire and forget: the collider off, a tween to the destination (z 0) with
    // an out-quart ease, the collider on again.
    void MoveTo(Engine::Vector2 destination);

    virtual Engine::Task<> OnPickup(Engine::Ref<Entity> collector) = 0;

protected:
    Pickup() = default;

private:
    Engine::Task<> MoveToAsync(Engine::Vector2 destination);
};

} // namespace DM
