/*
 * Carries a tween from waiting to playing to ended, with MoveTo as the one step that advances it.
 * Complete and Kill(true) use that same step with toEnd set, so even a tween still in its delay
 * starts before it jumps. MoveTo tests active_ and complete_ again after calls that can run game
 * code, since that code may end the tween. Finish and Deactivate both lead to NotifyEnd, which
 * releases the waiting tasks.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
// The waits' tolerance: summed frame times fall just short of round values.
constexpr double kEndTolerance = 1e-5;
} // namespace

// hasTarget_ is declared before target_, so wasSet() is read before the Ref is moved from.
Tween::Tween(Key, double duration, Ref<Object> target)
    : duration_(duration), ease_(Ease::OutQuad), hasTarget_(target.wasSet()), target_(std::move(target)) {}

Tween::~Tween() = default;

void Tween::SetEaseImpl(Ease ease) {
    CheckEase(ease);
    ease_ = ease == Ease::Unset ? DefaultEase() : ease;
}

void Tween::SetDelayImpl(float delay) {
    if (std::isnan(delay) || delay < 0.0f || std::isinf(delay))
        throw ArgumentOutOfRangeException("A tween delay must be a finite number of seconds, 0 or more.");
    if (started_ || complete_ || !active_)
        throw InvalidOperationException("A tween takes a delay only before it starts.");
    // The sequence measured its length with the delay at placing; a later change would not reach
    // it.
    if (nested_) throw InvalidOperationException("A tween takes its delay before it is placed in a sequence.");
    delay_ = delay;
}

void Tween::Kill(bool complete) {
    if (nested_) throw InvalidOperationException("A tween inside a sequence is controlled by its sequence.");
    if (!active_) return;
    // A callback may drop the last outside reference; this one holds the object until the return.
    auto keep = shared_from_this();
    if (complete && !complete_) MoveTo(0.0, true);
    if (active_) Deactivate();
}

void Tween::Complete() {
    if (nested_) throw InvalidOperationException("A tween inside a sequence is controlled by its sequence.");
    if (!active_ || complete_) return;
    auto keep = shared_from_this();
    MoveTo(0.0, true);
}

Task<> Tween::AsyncWaitForCompletion() {
    if (!active_ || complete_) return CompletedTask();
    TaskCompletionSource<> source;
    endListeners_.push_back([source]() mutable { source.TrySetResult(); });
    return source.GetTask();
}

Task<> Tween::AsyncWaitForCompletion(CancellationToken token) {
    if (!active_ || complete_) return CompletedTask();
    if (!token.CanBeCanceled()) return AsyncWaitForCompletion();
    TaskCompletionSource<> source;
    auto registration = std::make_shared<CancellationTokenRegistration>();
    *registration = token.Register([source]() mutable { source.TrySetCanceled(); });
    // This listener stays in the list after a cancel, so it can meet a task that is already
    // settled.
    endListeners_.push_back([source, registration]() mutable {
        registration->Unregister();
        source.TrySetResult();
    });
    return source.GetTask();
}

void Tween::MoveTo(double elapsed, bool toEnd) {
    if (!active_ || complete_) return;
    if (TargetLost()) {
        Deactivate();
        return;
    }
    // The delay ends as a wait of that length would, within the same tolerance.
    double played = elapsed - delay_;
    // With delay 0.5, elapsed 0.499995 gives -0.000005, which passes here and becomes 0 below.
    if (!toEnd && played < -kEndTolerance) return;
    if (played < 0.0) played = 0.0;
    if (!started_) {
        started_ = true;
        if (!Startup()) {
            Deactivate();
            return;
        }
        if (!active_ || complete_) return;
    }
    // A zero duration counts as the end at once, so the division below never sees 0.
    bool atEnd = toEnd || played >= duration_ - kEndTolerance;
    float t = atEnd ? 1.0f : static_cast<float>(played / duration_);
    Render(t, atEnd);
    // The setter or a placed tween's callback may have killed or completed this one.
    if (!active_ || complete_) return;
    if (onUpdate_) {
        auto callback = onUpdate_;
        Call(callback);
        if (!active_ || complete_) return;
    }
    if (atEnd) Finish();
}

void Tween::Finish() {
    // Set before the callback, so a Complete or Kill(true) made inside it cannot run OnComplete
    // again.
    complete_ = true;
    if (onComplete_) {
        auto callback = onComplete_;
        Call(callback);
    }
    if (active_ && autoKill_ && !nested_) {
        Deactivate();
        return;
    }
    NotifyEnd();
}

void Tween::Deactivate() {
    if (!active_) return;
    active_ = false;
    // A callback running now called the kill: it runs on from its own copy.
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    OnKilled();
    NotifyEnd();
}

void Tween::NotifyEnd() {
    // The list is emptied first, so a listener that kills a completed tween cannot cause a second
    // round of notices.
    auto listeners = std::move(endListeners_);
    endListeners_.clear();
    for (auto& listener : listeners) listener();
}

} // namespace Engine
