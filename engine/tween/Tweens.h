#pragma once
// Tweens: making tweens and sequences, and killing them by target. The runner
// advances every active top-level tween at loop step 6, in the order they
// were made; stopping play kills every tween without callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace Engine {

class Object;

class Tweens {
public:
    // A tween of a value read through `getter` (when it starts) and written
    // through `setter` (every step), to `endValue` over `duration` seconds.
    // A negative or NaN duration is an ArgumentOutOfRangeException; a missing
    // getter or setter an ArgumentNullException.
    template <TweenableValue T>
    static std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                                          std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                          float duration) {
        return Make<T>(Ref<Object>(), std::move(getter), std::move(setter), endValue, duration);
    }

    // The same, tied to `target`: Kill(target) finds it, and the tween is
    // killed untouched once the target is destroyed (so the getter and setter
    // may use it freely). An empty or destroyed target is an error at the call.
    template <TweenableValue T>
    static std::shared_ptr<Tweener<T>> To(const Ref<Object>& target,
                                          std::type_identity_t<std::function<T()>> getter,
                                          std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                          float duration) {
        CheckTarget(target);
        return Make<T>(target, std::move(getter), std::move(setter), endValue, duration);
    }

    // A new empty sequence.
    static std::shared_ptr<Engine::Sequence> Sequence();

    // Kills the active top-level tweens whose target is `target` (completing
    // them first with `complete`), in the order they were made; returns how
    // many. Tweens inside sequences are the sequence's.
    static int32_t Kill(const ObjectLife* target, bool complete = false);
    template <class T>
    static int32_t Kill(const Ref<T>& target, bool complete = false) {
        return Kill(target.identity(), complete);
    }
    // Kills every tween.
    static int32_t KillAll(bool complete = false);

    // Active top-level tweens and sequences.
    static int32_t ActiveCount();
    // Active top-level tweens whose target is `target`.
    static int32_t ActiveCount(const ObjectLife* target);

private:
    friend class Tween;

    template <class T>
    static std::shared_ptr<Tweener<T>> Make(const Ref<Object>& target, std::function<T()> getter,
                                            std::function<void(T)> setter, T endValue, float duration) {
        auto tween = std::make_shared<Tweener<T>>(Tween::Key(), target, std::move(getter), std::move(setter),
                                                  endValue, CheckDuration(duration));
        Register(tween);
        return tween;
    }

    static double CheckDuration(float duration);
    static void CheckTarget(const Ref<Object>& target);
    static void Register(const std::shared_ptr<Tween>& tween);
    // Loop step 6.
    static void Step();
    // Drops killed tweens and those placed in sequences.
    static void Compact();
    // Play stopped.
    static void Clear();
};

} // namespace Engine
