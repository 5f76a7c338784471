#pragma once
// ParticleSystem: the state of an emitter, without particles to draw. Each
// particle is only its age: it is born by the emission (a rate over time and
// bursts at set times of the cycle) and dies after main.startLifetime
// seconds, so counts, emission and liveness follow the game's calls and time.
//
// Simulation: after LateUpdate (loop step 8), every playing system on an
// active object advances by the frame's scaled time (unscaled with
// main.useUnscaledTime) times main.simulationSpeed. A cycle lasts
// main.duration; a looping system starts the next one, a non-looping one
// stops emitting at its end and stops playing once its last particle died.
// Particles beyond main.maxParticles are not born.
//
// Play starts (or resumes) playing and emitting; Stop ends emission (and,
// with StopEmittingAndClear, clears the particles): the system is then
// neither playing nor stopped until its last particle died. Clear removes
// the particles. With withChildren the call also reaches the systems on child
// objects. A system with main.playOnAwake plays when its object becomes
// active; deactivating stops and clears it. emission.enabled switches the
// birth of new particles without changing the play state.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

// Values as the engine numbers them.
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleSystemBurst {
    ENGINE_TYPE(ParticleSystemBurst, void)
    float time = 0.0f;
    int32_t count = 30;
};

// The main settings (ParticleSystem::MainModule).
struct ParticleSystemMainModule {
    ENGINE_TYPE(ParticleSystemMainModule, void)
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    int32_t maxParticles = 1000;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
};

// The emission settings (ParticleSystem::EmissionModule).
struct ParticleSystemEmissionModule {
    ENGINE_TYPE(ParticleSystemEmissionModule, void)
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleSystemBurst> bursts;
};

class ParticleSystem final : public Component {
    ENGINE_TYPE(ParticleSystem, Component)
public:
    using MainModule = ParticleSystemMainModule;
    using EmissionModule = ParticleSystemEmissionModule;

    ParticleSystem() = default;

    // The modules are edited in place: `ps->main().loop = false`.
    MainModule& main() noexcept { return m_Main; }
    const MainModule& main() const noexcept { return m_Main; }
    EmissionModule& emission() noexcept { return m_Emission; }
    const EmissionModule& emission() const noexcept { return m_Emission; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Births `count` particles now (within maxParticles), playing or not.
    void Emit(int32_t count);
    // Advances by `t` seconds (as a frame would), playing first when restart is false and it is stopped.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const noexcept { return state_ == State::Playing; }
    bool isPaused() const noexcept { return state_ == State::Paused; }
    bool isStopped() const noexcept { return state_ == State::Stopped; }
    // Playing and within a cycle that still emits (whether or not the
    // emission module is enabled, as the engine reports it).
    bool isEmitting() const noexcept { return state_ == State::Playing && emitting_; }
    int32_t particleCount() const noexcept { return static_cast<int32_t>(ages_.size()); }
    // Seconds into the current cycle.
    float time() const noexcept { return static_cast<float>(cycleTime_); }
    // Still emitting or holding particles (here or, withChildren, below).
    bool IsAlive(bool withChildren = true) const;

    // Loop step 8: advances every playing system.
    static void SimulateAll();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    // Stopping: emission stopped by Stop, particles still living out their time.
    enum class State { Stopped, Playing, Paused, Stopping };

    void Advance(double dt);
    void Birth(int32_t count);
    template <class F>
    void ForTree(bool withChildren, F&& fn);

    MainModule m_Main;
    EmissionModule m_Emission;
    State state_ = State::Stopped;
    bool emitting_ = false;
    double cycleTime_ = 0.0;
    double emitCarry_ = 0.0;   // fraction of a particle owed by the rate
    std::deque<double> ages_;  // oldest first (one lifetime for all, so deaths are in order)
};

} // namespace Engine
