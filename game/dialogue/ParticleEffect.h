#pragma once
// ParticleEffect: every particle system of an object and its active children
// (collected when it wakes) played as one effect. Play switches emission on,
// StopEmitting switches it off and lets the particles live out their time;
// onFinished is raised once when a played effect is no longer alive. An
// effect never played never finishes; one without systems is never alive, so
// after Play it finishes at the next Update.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace DM {

class ParticleEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(ParticleEffect, Engine::MonoBehaviour)
public:
    ParticleEffect() = default;

    // Serialized.
    bool disableLoopingInGame = false;
    bool removeAnimatorInGame = false;

    // Raised once each time a played effect stops being alive; callers add to it or clear it.
    Engine::Action<> onFinished;
    // The systems of the object and its active children; none until Awake.
    std::shared_ptr<std::vector<Engine::Ref<Engine::ParticleSystem>>> systems;
    bool isPlaying = false;
    bool isEmitting = false;

    // Emission on for every system; neither restarts nor clears them.
    void Play();
    // Emission off for every system; living particles live out their time.
    void StopEmitting();
    // Any system alive and, unless the effect still emits, still holding a particle.
    bool isAlive() const;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace DM
