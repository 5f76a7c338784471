#pragma once
// Tween: something animated over time by the tween runner at loop step 6.
// Game code keeps a std::shared_ptr<Tween>; the runner keeps every active
// top-level tween alive until it is killed.
//
// Life of a tween:
//   created (by Tweens::To, Tweens::Sequence or a shortcut such as DOMove)
//   -> waits out its delay -> starts (reads its start value) -> plays
//   -> completes (end value, OnComplete) -> killed (auto-kill, the default)
// A tween counts its time from the frame it was made in and is first
// advanced at step 6 of a later frame. It completes at the first step 6 at
// which elapsed - delay >= duration - 1e-5 s, the tolerance the engine's waits
// use, so a tween and a wait of the same length made together end in the same
// frame. Scaled time by default; SetUpdate(true) runs on unscaled time.
//
// Killing (Kill, auto-kill, a destroyed target, play stopping) ends the tween
// for good: IsActive() turns false and every AsyncWaitForCompletion task
// completes normally, as a completion does. A tween whose target object is
// destroyed is killed without touching the target or calling OnComplete.
// A killed tween drops its callbacks, getter and setter, so a callback that
// holds its own tween does not keep it alive.
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Guard.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class Sequence;
class Tweens;

class Tween : public Shared {
public:
    // Constructors take this key: tweens are made by Tweens and the shortcuts.
    class Key {
        friend class Tweens;
        Key() = default;
    };

    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // False once killed.
    bool IsActive() const noexcept { return active_; }
    // True once the tween reached its end (it stays true after the kill).
    bool IsComplete() const noexcept { return complete_; }
    // Seconds of play, without the delay.
    float Duration() const noexcept { return static_cast<float>(duration_); }
    float Delay() const noexcept { return static_cast<float>(delay_); }
    Ease ease() const noexcept { return ease_; }
    bool autoKill() const noexcept { return autoKill_; }
    bool isIndependentUpdate() const noexcept { return unscaled_; }
    // The object animated: Kill by target finds the tween through it, and its
    // destruction kills the tween. Empty for tweens made without one.
    const Ref<Object>& target() const noexcept { return target_; }
    // The sequence this tween was placed in, or null.
    std::shared_ptr<Sequence> sequence() const noexcept { return parent_.lock(); }

    // Ends the tween. With `complete`, it first jumps to its end (end value,
    // OnComplete). Nothing happens to a tween already killed. A tween placed
    // in a sequence is controlled by it: InvalidOperationException.
    void Kill(bool complete = false);
    // Jumps to the end now (end value, OnComplete); an auto-kill tween is then
    // killed, others stay active and complete. Nothing for a complete or
    // killed tween. InvalidOperationException inside a sequence.
    void Complete();

    // A task that completes when the tween completes or is killed (at once
    // when it already has). Awaiters resume inside the runner's step, after
    // OnComplete.
    Task<> AsyncWaitForCompletion();
    // The same; cancelling the token ends the task cancelled (a
    // TaskCanceledException at the await) inside the Cancel call. The tween
    // itself plays on.
    Task<> AsyncWaitForCompletion(CancellationToken token);

protected:
    Tween(Key, double duration, Ref<Object> target);

    void SetEaseImpl(Ease ease);
    void SetDelayImpl(float delay);
    void SetAutoKillImpl(bool autoKill) noexcept { autoKill_ = autoKill; }
    void SetUpdateImpl(bool isIndependentUpdate) noexcept { unscaled_ = isIndependentUpdate; }
    void OnCompleteImpl(std::function<void()> callback) { onComplete_ = std::move(callback); }
    void OnUpdateImpl(std::function<void()> callback) { onUpdate_ = std::move(callback); }

    // The ease that SetEase(Ease::Unset) stands for.
    virtual Ease DefaultEase() const noexcept { return Ease::OutQuad; }
    // Reads what the tween starts from; false when that failed (the tween is killed).
    virtual bool Startup() = 0;
    // Shows the tween at linear progress `t` (0..1); `atEnd` exactly at its end.
    virtual void Render(float t, bool atEnd) = 0;
    // Kills what the tween owns along with it (a sequence's children) and
    // drops the callables it will never call again.
    virtual void OnKilled() {}

    // Calls into game code, logging an exception with the target as context.
    template <class F>
    bool Call(F&& fn) const;

    bool started() const noexcept { return started_; }
    bool nested() const noexcept { return nested_; }
    // The target was set and is now destroyed.
    bool TargetLost() const noexcept { return hasTarget_ && !target_.alive(); }

    // Moves the tween to `elapsed` seconds of its own time line (delay
    // included); `toEnd` jumps to the end whatever the time.
    void MoveTo(double elapsed, bool toEnd);
    // Kill without callbacks: no end value, no OnComplete.
    void Deactivate();

private:
    friend class Sequence;
    friend class Tweens;

    void Finish();
    void NotifyEnd();

    double duration_;
    double delay_ = 0.0;
    Ease ease_;
    bool autoKill_ = true;
    bool unscaled_ = false;
    bool active_ = true;
    bool complete_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool hasTarget_ = false;
    Ref<Object> target_;
    std::weak_ptr<Sequence> parent_;
    // Clock readings when the tween was made (its time counts from there).
    double startScaled_ = 0.0;
    double startUnscaled_ = 0.0;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    // One per AsyncWaitForCompletion call, in the order of the calls.
    std::vector<std::function<void()>> endListeners_;
};

// The chaining setters, returning the tween as its own type:
//     auto t = DOMove(transform, target, 0.5f)->SetEase(Ease::Linear)->SetAutoKill(false);
template <class Self>
class TweenChain : public Tween {
public:
    // Ease::Unset means the default ease (OutQuad; Linear for a sequence).
    // A value outside the enumeration is an ArgumentOutOfRangeException.
    std::shared_ptr<Self> SetEase(Ease ease) {
        SetEaseImpl(ease);
        return Me();
    }
    // Seconds to wait before starting; only a tween not yet started takes a
    // new delay (InvalidOperationException otherwise); negative or NaN is an
    // ArgumentOutOfRangeException.
    std::shared_ptr<Self> SetDelay(float delay) {
        SetDelayImpl(delay);
        return Me();
    }
    // Whether completing also kills the tween (true by default).
    std::shared_ptr<Self> SetAutoKill(bool autoKill = true) {
        SetAutoKillImpl(autoKill);
        return Me();
    }
    // true: the tween runs on unscaled time, also while the time scale is 0.
    std::shared_ptr<Self> SetUpdate(bool isIndependentUpdate) {
        SetUpdateImpl(isIndependentUpdate);
        return Me();
    }
    // Called once when the tween completes (replaces an earlier callback).
    std::shared_ptr<Self> OnComplete(std::function<void()> callback) {
        OnCompleteImpl(std::move(callback));
        return Me();
    }
    // Called after every step that moved the tween (replaces an earlier callback).
    std::shared_ptr<Self> OnUpdate(std::function<void()> callback) {
        OnUpdateImpl(std::move(callback));
        return Me();
    }

protected:
    using Tween::Tween;

    std::shared_ptr<Self> Me() {
        return std::static_pointer_cast<Self>(SharedFrom(static_cast<Tween*>(this)));
    }
};

template <class F>
bool Tween::Call(F&& fn) const {
    return Guarded(target_.get(), std::forward<F>(fn));
}

} // namespace Engine
