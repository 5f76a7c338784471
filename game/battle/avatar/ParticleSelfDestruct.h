#pragma once
// ParticleSelfDestruct: removes its object once its particle system no longer
// emits (particles already emitted vanish with it). A looping system that
// keeps emitting is never removed.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace DM {

class ParticleSelfDestruct : public Engine::MonoBehaviour {
    ENGINE_TYPE(ParticleSelfDestruct, MonoBehaviour)
public:
    ParticleSelfDestruct() = default;

    // The particle system on the same object; authoring fills it (Reset) and saves it.
    Engine::Ref<Engine::ParticleSystem> particles;

    // Authoring aid: takes the particle system on the object.
    void Reset();

protected:
    void Update() override;
};

} // namespace DM
