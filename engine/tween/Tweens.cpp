/*
 * Keeps one list of tweens for the whole program and moves them from a player loop hook. Register
 * stamps a tween with both clocks and appends it; Step turns a stamp into elapsed time and passes
 * that to MoveTo. Loops that step or kill tweens walk a copy of the list, because a callback may
 * add or kill others, and dead entries are skipped by flag until Compact removes them.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

struct Runner {
    // Top-level tweens in the order they were made; killed and placed ones
    // leave at the end of the next step.
    std::vector<std::shared_ptr<Tween>> tweens;
    // Clear leaves this set, so the two hooks are added once, not again for each play session.
    bool hooked = false;
};

Runner& R() {
    static Runner runner;
    return runner;
}

} // namespace

void Tweens::Compact() {
    std::erase_if(R().tweens, [](const std::shared_ptr<Tween>& t) { return !t->active_ || t->nested_; });
}

double Tweens::CheckDuration(float duration) {
    // NaN needs its own test because NaN < 0 is false. Zero passes.
    if (std::isnan(duration) || duration < 0.0f || std::isinf(duration))
        throw ArgumentOutOfRangeException("A tween duration must be a finite number of seconds, 0 or more.");
    return duration;
}

void Tweens::CheckTarget(const Ref<Object>& target) {
    if (!target.wasSet()) throw ArgumentNullException("A tween target cannot be null.");
    if (!target.alive()) throw MissingReferenceException("The tween target has been destroyed but is still being accessed.");
}

void Tweens::Register(const std::shared_ptr<Tween>& tween) {
    Runner& r = R();
    if (!r.hooked) {
        r.hooked = true;
        PlayerLoop::AddHook(PlayerLoopStep::Tweens, &Tweens::Step);
        PlayerLoop::AddStopPlayHook(&Tweens::Clear);
    }
    tween->startScaled_ = Time::timeAsDouble();
    tween->startUnscaled_ = Time::unscaledTimeAsDouble();
    r.tweens.push_back(tween);
}

std::shared_ptr<Engine::Sequence> Tweens::Sequence() {
    auto sequence = std::make_shared<Engine::Sequence>(Tween::Key());
    Register(sequence);
    return sequence;
}

void Tweens::Step() {
    const double scaled = Time::timeAsDouble();
    const double unscaled = Time::unscaledTimeAsDouble();
    // Tweens made during this step wait for the next frame's.
    const auto snapshot = R().tweens;
    for (const auto& tween : snapshot) {
        if (!tween->active_ || tween->nested_) continue;
        // Made in this frame (unscaled time grows every frame): it counts from here.
        if (tween->startUnscaled_ == unscaled) continue;
        // Time since the start, not a per-frame delta. With both stamps at 10 s and time at half
        // speed, unscaled 12 gives 2 and scaled 11 gives 1.
        double elapsed = tween->unscaled_ ? unscaled - tween->startUnscaled_ : scaled - tween->startScaled_;
        tween->MoveTo(elapsed, false);
    }
    Compact();
}

int32_t Tweens::Kill(const ObjectLife* target, bool complete) {
    if (!target) return 0;
    const auto snapshot = R().tweens;
    int32_t count = 0;
    for (const auto& tween : snapshot) {
        if (!tween->active_ || tween->nested_ || tween->target_.identity() != target) continue;
        tween->Kill(complete);
        ++count;
    }
    // No Compact here: the killed tweens stay listed, which is why the counts test active_.
    return count;
}

int32_t Tweens::KillAll(bool complete) {
    const auto snapshot = R().tweens;
    int32_t count = 0;
    // A tween made by a callback during this loop is not in the copy, so it survives.
    for (const auto& tween : snapshot) {
        if (!tween->active_ || tween->nested_) continue;
        tween->Kill(complete);
        ++count;
    }
    Compact();
    return count;
}

int32_t Tweens::ActiveCount() {
    int32_t count = 0;
    for (const auto& tween : R().tweens)
        if (tween->active_ && !tween->nested_) ++count;
    return count;
}

int32_t Tweens::ActiveCount(const ObjectLife* target) {
    if (!target) return 0;
    int32_t count = 0;
    for (const auto& tween : R().tweens)
        if (tween->active_ && !tween->nested_ && tween->target_.identity() == target) ++count;
    return count;
}

void Tweens::Clear() {
    // No game code runs once play has stopped: no end values, no callbacks.
    auto tweens = std::move(R().tweens);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    R().tweens.clear();
    for (const auto& tween : tweens) tween->Deactivate();
}

} // namespace Engine
