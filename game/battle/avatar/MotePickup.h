#pragma once
// MotePickup: a mote lying in the arena. Declared ahead with what the beast
// side uses: collecting it for an entity. The avatar side completes it.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Entity;

class MotePickup : public Engine::MonoBehaviour {
    ENGINE_TYPE(MotePickup, MonoBehaviour)
public:
    MotePickup() = default;

    virtual Engine::Task<> PickUp(Engine::Ref<Entity> collector);
};

} // namespace DM
