#pragma once
// Tweener<T>: a tween of one value, read through a getter when it starts and
// written through a setter on every step. T is float, Vector2, Vector3, Color
// or Quaternion (rotations turn along the shorter arc).
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

// The values a tween can animate, and how it blends them (unclamped, since
// Back and Elastic overshoot).
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Blend(float a, float b, float t) { return a + (b - a) * t; }
};
template <>
struct TweenValue<Vector2> {
    static Vector2 Blend(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
};
template <>
struct TweenValue<Vector3> {
    static Vector3 Blend(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
};
template <>
struct TweenValue<Color> {
    static Color Blend(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
};
template <>
struct TweenValue<Quaternion> {
    static Quaternion Blend(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
};

template <class T>
concept TweenableValue = requires(T a, T b, float t) {
    { TweenValue<T>::Blend(a, b, t) } -> std::same_as<T>;
};

template <TweenableValue T>
class Tweener final : public TweenChain<Tweener<T>> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Tween::Key key, Ref<Object> target, Getter getter, Setter setter, T endValue, double duration)
        : TweenChain<Tweener<T>>(key, duration, std::move(target)),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          start_(endValue),
          end_(endValue) {
        if (!getter_ || !setter_) throw ArgumentNullException("A tween needs a getter and a setter.");
    }

    // Plays from `endValue` (as given when the tween was made) to the value
    // the property has now, which is set to `endValue` at once. Only before
    // the tween starts (InvalidOperationException otherwise).
    std::shared_ptr<Tweener> From() {
        if (!this->IsActive() || this->started() || from_)
            throw InvalidOperationException("From() applies once, to a tween that has not started.");
        auto self = this->Me();
        auto getter = getter_;
        auto setter = setter_;
        T current = getter();
        start_ = end_;
        end_ = current;
        from_ = true;
        setter(start_);
        return self;
    }

    // The value it starts from (known once started, or after From) and the end value.
    T startValue() const { return start_; }
    T endValue() const { return end_; }

private:
    bool Startup() override {
        if (from_) return true;
        auto getter = getter_;
        return this->Call([this, &getter] { start_ = getter(); });
    }

    void Render(float t, bool atEnd) override {
        T value = atEnd ? end_ : TweenValue<T>::Blend(start_, end_, EvaluateEase(this->ease(), t));
        // A copy: the setter may kill this tween, which drops setter_.
        auto setter = setter_;
        this->Call([&setter, &value] { setter(value); });
    }

    void OnKilled() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

    Getter getter_;
    Setter setter_;
    T start_;
    T end_;
    bool from_ = false;
};

} // namespace Engine
