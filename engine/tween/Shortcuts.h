#pragma once
// Shortcut tweens of engine objects' properties, each tied to its object as
// target (so DOKill finds it and the object's destruction kills it):
//     DOMove(transform, end, 0.5f)->SetEase(Ease::Linear);
//     DOFade(canvasGroup, 1.0f, 0.2f);
//     DOKill(spriteRenderer, true);
// Each takes the object as a plain pointer or a Ref; a null or destroyed
// object is a NullReferenceException or MissingReferenceException at the call.
//
// Types outside this module are tweened through the members they have, named
// as the engine names them: anchoredPosition() (DOAnchorPos, DOAnchorPosX,
// DOAnchorPosY), alpha() (DOFade of a canvas group), color() (DOColor, and
// DOFade of its alpha channel), fillAmount() (DOFillAmount), each a getter
// and a setter overload of the same name.
#include <concepts>
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweens.h"

namespace Engine {

template <class T>
concept EngineObjectType = std::derived_from<T, Object>;

template <class T>
concept HasAnchoredPosition = EngineObjectType<T> && requires(T& t, Vector2 v) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.anchoredPosition(v);
};
template <class T>
concept HasAlpha = EngineObjectType<T> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.alpha(a);
};
template <class T>
concept HasColor = EngineObjectType<T> && requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.color(c);
};
template <class T>
concept HasFillAmount = EngineObjectType<T> && requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.fillAmount(f);
};

namespace TweenDetail {

template <class T>
Ref<T> Handle(T* target) {
    if (!target) throw NullReferenceException("A tween shortcut was called on a null object.");
    Ref<T> ref(target);
    static_cast<void>(ref.operator->());  // destroyed: MissingReferenceException
    return ref;
}
template <class T>
Ref<T> Handle(const Ref<T>& target) {
    static_cast<void>(target.operator->());  // null or destroyed: throws
    return target;
}

// A tween of one property of `target`, through `get(T&)` and `set(T&, V)`.
template <class V, class T, class Get, class Set>
std::shared_ptr<Tweener<V>> Property(const Ref<T>& target, Get get, Set set, V endValue, float duration) {
    return Tweens::To<V>(
        Ref<Object>(target), [target, get] { return static_cast<V>(get(*target)); },
        [target, set](V value) { set(*target, value); }, endValue, duration);
}

} // namespace TweenDetail

// ---------------------------------------------------------------------------
// Transform

inline std::shared_ptr<Tweener<Vector3>> DOMove(const Ref<Transform>& target, Vector3 endValue, float duration) {
    return TweenDetail::Property<Vector3>(
        TweenDetail::Handle(target), [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.position(v); }, endValue, duration);
}
inline std::shared_ptr<Tweener<Vector3>> DOMove(Transform* target, Vector3 endValue, float duration) {
    return DOMove(TweenDetail::Handle(target), endValue, duration);
}

inline std::shared_ptr<Tweener<Vector3>> DOLocalMove(const Ref<Transform>& target, Vector3 endValue, float duration) {
    return TweenDetail::Property<Vector3>(
        TweenDetail::Handle(target), [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.localPosition(v); }, endValue, duration);
}
inline std::shared_ptr<Tweener<Vector3>> DOLocalMove(Transform* target, Vector3 endValue, float duration) {
    return DOLocalMove(TweenDetail::Handle(target), endValue, duration);
}

// Local scale.
inline std::shared_ptr<Tweener<Vector3>> DOScale(const Ref<Transform>& target, Vector3 endValue, float duration) {
    return TweenDetail::Property<Vector3>(
        TweenDetail::Handle(target), [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.localScale(v); }, endValue, duration);
}
inline std::shared_ptr<Tweener<Vector3>> DOScale(Transform* target, Vector3 endValue, float duration) {
    return DOScale(TweenDetail::Handle(target), endValue, duration);
}
inline std::shared_ptr<Tweener<Vector3>> DOScale(const Ref<Transform>& target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}
inline std::shared_ptr<Tweener<Vector3>> DOScale(Transform* target, float endValue, float duration) {
    return DOScale(TweenDetail::Handle(target), Vector3(endValue, endValue, endValue), duration);
}

// World rotation to the Euler angles `endValue` (degrees), along the shorter arc.
inline std::shared_ptr<Tweener<Quaternion>> DORotate(const Ref<Transform>& target, Vector3 endValue, float duration) {
    return TweenDetail::Property<Quaternion>(
        TweenDetail::Handle(target), [](Transform& t) { return t.rotation(); },
        [](Transform& t, Quaternion q) { t.rotation(q); }, Quaternion::Euler(endValue), duration);
}
inline std::shared_ptr<Tweener<Quaternion>> DORotate(Transform* target, Vector3 endValue, float duration) {
    return DORotate(TweenDetail::Handle(target), endValue, duration);
}

// Local rotation to the Euler angles `endValue` (degrees), along the shorter arc.
inline std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(const Ref<Transform>& target, Vector3 endValue,
                                                          float duration) {
    return TweenDetail::Property<Quaternion>(
        TweenDetail::Handle(target), [](Transform& t) { return t.localRotation(); },
        [](Transform& t, Quaternion q) { t.localRotation(q); }, Quaternion::Euler(endValue), duration);
}
inline std::shared_ptr<Tweener<Quaternion>> DOLocalRotate(Transform* target, Vector3 endValue, float duration) {
    return DOLocalRotate(TweenDetail::Handle(target), endValue, duration);
}

// ---------------------------------------------------------------------------
// Anchored position (rectangle transforms)

template <HasAnchoredPosition T>
std::shared_ptr<Tweener<Vector2>> DOAnchorPos(const Ref<T>& target, Vector2 endValue, float duration) {
    return TweenDetail::Property<Vector2>(
        TweenDetail::Handle(target), [](T& t) { return t.anchoredPosition(); },
        [](T& t, Vector2 v) { t.anchoredPosition(v); }, endValue, duration);
}
template <HasAnchoredPosition T>
std::shared_ptr<Tweener<Vector2>> DOAnchorPos(T* target, Vector2 endValue, float duration) {
    return DOAnchorPos(TweenDetail::Handle(target), endValue, duration);
}

// Only x moves; y is left as it is at each step.
template <HasAnchoredPosition T>
std::shared_ptr<Tweener<float>> DOAnchorPosX(const Ref<T>& target, float endValue, float duration) {
    return TweenDetail::Property<float>(
        TweenDetail::Handle(target), [](T& t) { return Vector2(t.anchoredPosition()).x; },
        [](T& t, float x) {
            Vector2 p = t.anchoredPosition();
            p.x = x;
            t.anchoredPosition(p);
        },
        endValue, duration);
}
template <HasAnchoredPosition T>
std::shared_ptr<Tweener<float>> DOAnchorPosX(T* target, float endValue, float duration) {
    return DOAnchorPosX(TweenDetail::Handle(target), endValue, duration);
}

// Only y moves; x is left as it is at each step.
template <HasAnchoredPosition T>
std::shared_ptr<Tweener<float>> DOAnchorPosY(const Ref<T>& target, float endValue, float duration) {
    return TweenDetail::Property<float>(
        TweenDetail::Handle(target), [](T& t) { return Vector2(t.anchoredPosition()).y; },
        [](T& t, float y) {
            Vector2 p = t.anchoredPosition();
            p.y = y;
            t.anchoredPosition(p);
        },
        endValue, duration);
}
template <HasAnchoredPosition T>
std::shared_ptr<Tweener<float>> DOAnchorPosY(T* target, float endValue, float duration) {
    return DOAnchorPosY(TweenDetail::Handle(target), endValue, duration);
}

// ---------------------------------------------------------------------------
// Alpha, colour, fill

// The object's alpha() when it has one (a canvas group), else the alpha
// channel of its color() (renderers, images, texts).
template <class T>
    requires(HasAlpha<T> || HasColor<T>)
std::shared_ptr<Tweener<float>> DOFade(const Ref<T>& target, float endValue, float duration) {
    if constexpr (HasAlpha<T>) {
        return TweenDetail::Property<float>(
            TweenDetail::Handle(target), [](T& t) { return static_cast<float>(t.alpha()); },
            [](T& t, float a) { t.alpha(a); }, endValue, duration);
    } else {
        return TweenDetail::Property<float>(
            TweenDetail::Handle(target), [](T& t) { return Color(t.color()).a; },
            [](T& t, float a) {
                Color c = t.color();
                c.a = a;
                t.color(c);
            },
            endValue, duration);
    }
}
template <class T>
    requires(HasAlpha<T> || HasColor<T>)
std::shared_ptr<Tweener<float>> DOFade(T* target, float endValue, float duration) {
    return DOFade(TweenDetail::Handle(target), endValue, duration);
}

template <HasColor T>
std::shared_ptr<Tweener<Color>> DOColor(const Ref<T>& target, Color endValue, float duration) {
    return TweenDetail::Property<Color>(
        TweenDetail::Handle(target), [](T& t) { return t.color(); }, [](T& t, Color c) { t.color(c); }, endValue,
        duration);
}
template <HasColor T>
std::shared_ptr<Tweener<Color>> DOColor(T* target, Color endValue, float duration) {
    return DOColor(TweenDetail::Handle(target), endValue, duration);
}

template <HasFillAmount T>
std::shared_ptr<Tweener<float>> DOFillAmount(const Ref<T>& target, float endValue, float duration) {
    return TweenDetail::Property<float>(
        TweenDetail::Handle(target), [](T& t) { return static_cast<float>(t.fillAmount()); },
        [](T& t, float f) { t.fillAmount(f); }, endValue, duration);
}
template <HasFillAmount T>
std::shared_ptr<Tweener<float>> DOFillAmount(T* target, float endValue, float duration) {
    return DOFillAmount(TweenDetail::Handle(target), endValue, duration);
}

// ---------------------------------------------------------------------------
// Killing by target

// Kills the object's running tweens (completing them first with `complete`);
// returns how many. A null object has none.
template <class T>
int32_t DOKill(const Ref<T>& target, bool complete = false) {
    return Tweens::Kill(target, complete);
}
template <EngineObjectType T>
int32_t DOKill(T* target, bool complete = false) {
    return Tweens::Kill(static_cast<const ObjectLife*>(target), complete);
}

} // namespace Engine
