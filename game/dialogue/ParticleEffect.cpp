/*
 * Controls a group of particle systems as one effect and reports when it has ended. Awake gathers
 * the systems, Play and StopEmitting switch their emission, and Update watches isAlive to raise
 * onFinished.
 */
#include "game/dialogue/ParticleEffect.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

namespace DM {

ENGINE_DEFINE_TYPE(ParticleEffect, "DM") {
    type.Field("disableLoopingInGame", &ParticleEffect::disableLoopingInGame);
    type.Field("removeAnimatorInGame", &ParticleEffect::removeAnimatorInGame);
}

void ParticleEffect::Awake() {
    // The systems are gathered once, so children added later are neither switched nor waited for.
    systems = std::make_shared<std::vector<Engine::Ref<Engine::ParticleSystem>>>(
        GetComponentsInChildren<Engine::ParticleSystem>());
    isPlaying = false;
    if (disableLoopingInGame) {
        for (const auto& system : *systems) system->main().loop = false;
    }
    if (removeAnimatorInGame) {
        if (Engine::Ref<Engine::Animator> animator = GetComponent<Engine::Animator>())
            Engine::Object::Destroy(animator);
    }
}

void ParticleEffect::Play() {
    // An effect that has not woken yet has no systems to switch.
    if (systems) {
        for (const auto& system : *systems) system->emission().enabled = true;
    }
    isPlaying = true;
    isEmitting = true;
}

void ParticleEffect::StopEmitting() {
    isEmitting = false;
    if (systems) {
        for (const auto& system : *systems) system->emission().enabled = false;
    }
}

bool ParticleEffect::isAlive() const {
    if (!systems) return false;
    for (const auto& system : *systems) {
        // After StopEmitting a system can still report itself alive without showing anything, so
        // from then on only remaining particles count.
        if (system->IsAlive() && (isEmitting || system->particleCount() > 0)) return true;
    }
    return false;
}

void ParticleEffect::Update() {
    if (isPlaying && !isAlive()) {
        // Cleared before the call, so onFinished fires once per run and a handler may call Play
        // again.
        isPlaying = false;
        onFinished.Invoke();
    }
}

} // namespace DM
