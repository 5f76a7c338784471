/*
 * Polls the particle system each frame and destroys the whole game object once emission has
 * stopped.
 */
#include "game/battle/avatar/ParticleSelfDestruct.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(ParticleSelfDestruct, "DM") { type.Field("particles", &ParticleSelfDestruct::particles); }

void ParticleSelfDestruct::Reset() { particles = GetComponent<Engine::ParticleSystem>(); }

void ParticleSelfDestruct::Update() {
    // An unset reference is reported as an error, since otherwise the object would never be
    // removed.
    if (!particles) throw Engine::NullReferenceException("ParticleSelfDestruct '" + name() + "' has no particle system.");
    if (!particles->isEmitting()) Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
