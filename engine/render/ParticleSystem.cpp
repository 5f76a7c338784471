/*
 * Simulates emitters as queues of particle ages. Enabling adds a system to the Active list, and a
 * LateUpdate hook runs SimulateAll, which passes each running system's time step to Advance.
 * Advance ages particles, removes the dead and then emits new ones through Birth, which applies
 * the particle limit. Play, Stop, Pause and Clear change state_ and emitting_, which together
 * decide whether time passes and whether particles are born.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(ParticleSystemBurst, "Engine") {
    type.Field("time", &ParticleSystemBurst::time);
    type.Field("count", &ParticleSystemBurst::count);
}

ENGINE_DEFINE_TYPE(ParticleSystemMainModule, "Engine") {
    type.Field("duration", &ParticleSystemMainModule::duration);
    type.Field("loop", &ParticleSystemMainModule::loop);
    type.Field("startLifetime", &ParticleSystemMainModule::startLifetime);
    type.Field("startSpeed", &ParticleSystemMainModule::startSpeed);
    type.Field("startSize", &ParticleSystemMainModule::startSize);
    type.Field("startColor", &ParticleSystemMainModule::startColor);
    type.Field("maxParticles", &ParticleSystemMainModule::maxParticles);
    type.Field("playOnAwake", &ParticleSystemMainModule::playOnAwake);
    type.Field("simulationSpeed", &ParticleSystemMainModule::simulationSpeed);
    type.Field("useUnscaledTime", &ParticleSystemMainModule::useUnscaledTime);
}

ENGINE_DEFINE_TYPE(ParticleSystemEmissionModule, "Engine") {
    type.Field("enabled", &ParticleSystemEmissionModule::enabled);
    type.Field("rateOverTime", &ParticleSystemEmissionModule::rateOverTime);
    type.Field("bursts", &ParticleSystemEmissionModule::bursts);
}

ENGINE_DEFINE_TYPE(ParticleSystem, "Engine") {
    type.Field("main", &ParticleSystem::m_Main, FieldAccess::Private);
    type.Field("emission", &ParticleSystem::m_Emission, FieldAccess::Private);
}

namespace {

// Systems on active objects, in the order they were enabled.
std::vector<ParticleSystem*>& Active() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Initialising this constant registers the hook; the value itself isn't used afterwards.
[[maybe_unused]] const int32_t kSimulateHook = PlayerLoop::AddHook(PlayerLoopStep::LateUpdate, &ParticleSystem::SimulateAll, 100);

} // namespace

// Runs fn on this system alone, or on each system GetComponentsInChildren returns. The callbacks
// therefore act on ps, not on this.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (const Ref<ParticleSystem>& ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::EngineEnable() {
    // The search keeps a system from being listed twice, which would advance it twice a frame.
    if (std::find(Active().begin(), Active().end(), this) == Active().end()) Active().push_back(this);
    if (m_Main.playOnAwake) Play(false);
}

void ParticleSystem::EngineDisable() {
    std::erase(Active(), this);
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        // Only a stopped or stopping system begins a new cycle; particles still living from before
        // stay. A paused one keeps its cycle time and carry and goes on where it was. On a system
        // already playing the call changes nothing, even when its last cycle has ended.
        if (ps.state_ == State::Stopped || ps.state_ == State::Stopping) {
            ps.cycleTime_ = 0.0;
            ps.emitCarry_ = 0.0;
            ps.emitting_ = true;
            // Bursts at the start of the cycle happen as it starts.
            if (ps.m_Emission.enabled) {
                for (const ParticleSystemBurst& b : ps.m_Emission.bursts) {
                    if (b.time <= 0.0f) ps.Birth(b.count);
                }
            }
        }
        ps.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForTree(withChildren, [stopBehavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.ages_.clear();
        // Particles left live out their time.
        ps.state_ = ps.ages_.empty() ? State::Stopped : State::Stopping;
        if (ps.state_ == State::Stopped) ps.cycleTime_ = 0.0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.ages_.clear();
        // A system that no longer emits was only waiting for its last particle, so removing the
        // particles ends it. One that still emits plays on, and a paused one stays paused.
        if ((ps.state_ == State::Playing && !ps.emitting_) || ps.state_ == State::Stopping) {
            ps.state_ = State::Stopped;
            ps.cycleTime_ = 0.0;
        }
    });
}

void ParticleSystem::Emit(int32_t count) { Birth(count); }

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [t, restart](ParticleSystem& ps) {
        if (restart) {
            ps.ages_.clear();
            ps.state_ = State::Stopped;
        }
        // After a restart the state is Stopped, so Play begins a fresh cycle and fires its opening
        // bursts. Without a restart, Play also resumes a paused system. The system is left
        // playing, so later frames carry it on if it is active.
        if (ps.state_ != State::Playing) ps.Play(false);
        ps.Advance(static_cast<double>(t));
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A paused system counts as alive only while it holds particles.
    if (!withChildren) return (state_ == State::Playing && emitting_) || !ages_.empty();
    for (const Ref<ParticleSystem>& ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        if (ps->IsAlive(false)) return true;
    }
    return false;
}

void ParticleSystem::Birth(int32_t count) {
    // Particles over the limit are dropped, not queued: with maxParticles 1000 and 990 living, a
    // burst of 30 adds 10. A negative count adds none.
    int32_t room = std::max(0, m_Main.maxParticles - particleCount());
    for (int32_t i = 0; i < std::min(count, room); ++i) ages_.push_back(0.0);
}

void ParticleSystem::Advance(double dt) {
    // Written as !(dt > 0.0) so that NaN is refused along with zero and negative steps.
    if ((state_ != State::Playing && state_ != State::Stopping) || !(dt > 0.0)) return;
    const double lifetime = static_cast<double>(m_Main.startLifetime);
    // Ageing and deaths come before births, so the dead make room under maxParticles and new
    // particles start at age 0. Births append at the back, so the oldest is in front and the
    // removal can stop at the first survivor.
    for (double& age : ages_) age += dt;
    while (!ages_.empty() && ages_.front() >= lifetime) ages_.pop_front();

    if (emitting_) {
        const double duration = std::max(0.0, static_cast<double>(m_Main.duration));
        double from = cycleTime_;
        double to = cycleTime_ + dt;
        // Walk the cycles this step spans (several only for very long steps).
        for (int guard = 0; guard < 64 && emitting_; ++guard) {
            // A duration of zero or less has no cycle end, so the whole step is one pass and the
            // cycle time just keeps growing.
            double end = duration > 0.0 ? std::min(to, duration) : to;
            if (m_Emission.enabled) {
                for (const ParticleSystemBurst& b : m_Emission.bursts) {
                    double bt = static_cast<double>(b.time);
                    // The start is excluded and the end included, so a burst on the border between
                    // two steps fires once. Bursts at time 0 are left to Play and to the start of
                    // the next cycle.
                    if (bt > from && bt <= end) Birth(b.count);
                }
                // The carry lets low rates add up over frames: at 10 a second and steps of 0.016,
                // each step adds 0.16, so the seventh reaches 1.12, births one particle and leaves
                // 0.12.
                emitCarry_ += (end - from) * static_cast<double>(std::max(0.0f, m_Emission.rateOverTime));
                double whole = std::floor(emitCarry_);
                if (whole >= 1.0) {
                    // The cap keeps the cast within int32_t range. The full whole part is
                    // subtracted below, so particles not born for lack of room aren't owed later.
                    Birth(static_cast<int32_t>(std::min(whole, 1.0e6)));
                    emitCarry_ -= whole;
                }
            }
            if (duration <= 0.0 || to < duration) {
                cycleTime_ = to;
                break;
            }
            if (!m_Main.loop) {
                // Emission ends but the state stays Playing until the last particle has died; the
                // check at the end of the method then stops the system.
                cycleTime_ = duration;
                emitting_ = false;
                break;
            }
            // Next cycle: bursts at its start fire as it begins.
            from = 0.0;
            to -= duration;
            cycleTime_ = 0.0;
            if (m_Emission.enabled) {
                for (const ParticleSystemBurst& b : m_Emission.bursts) {
                    if (b.time <= 0.0f) Birth(b.count);
                }
            }
        }
    }
    if (!emitting_ && ages_.empty()) {
        state_ = State::Stopped;
        cycleTime_ = 0.0;
    }
}

void ParticleSystem::SimulateAll() {
    // Walks a copy and checks each pointer against the live list before using it, so a system that
    // leaves the list during the pass is skipped without being touched.
    std::vector<ParticleSystem*> systems = Active();
    for (ParticleSystem* ps : systems) {
        if (std::find(Active().begin(), Active().end(), ps) == Active().end()) continue;
        if (ps->state_ != State::Playing && ps->state_ != State::Stopping) continue;
        float dt = ps->m_Main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        ps->Advance(static_cast<double>(dt) * static_cast<double>(ps->m_Main.simulationSpeed));
    }
}

} // namespace Engine
