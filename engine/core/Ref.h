#pragma once
// Ref<T>: the handle game code keeps to an engine object.
//
// A Ref is weak: it never keeps an object alive, and it reads as null once the
// object is destroyed (the engine's "fake null"), even while the object's memory
// is still held by a coroutine frame or a delegate. Dereferencing an empty Ref
// throws NullReferenceException; dereferencing a destroyed one throws
// MissingReferenceException.
//
// A Ref may be declared, copied, compared and tested against nullptr with T only
// forward-declared; building one from a pointer needs T complete.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Shared.h"

namespace Engine {

class Object;
template <class T>
class Ref;

// The liveness flag every engine object carries; a Ref reads it without knowing
// the object's type. Object is its only direct subclass.
class ObjectLife {
public:
    // False from the moment the object reads as null.
    bool IsAlive() const noexcept { return !destroyed_; }

protected:
    ObjectLife() = default;
    ObjectLife(const ObjectLife&) noexcept {}
    ObjectLife& operator=(const ObjectLife&) noexcept { return *this; }
    ~ObjectLife() = default;

    bool destroyed_ = false;
};

namespace Detail {
// Throws the exception a dereference of an unusable Ref raises.
[[noreturn]] void ThrowRefAccess(bool wasSet);

// The liveness flag of the object `p` points to; null when p is null or not
// an engine object.
template <class U>
const ObjectLife* FindLife(U* p) noexcept {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<ObjectLife, U>) {
        return static_cast<const ObjectLife*>(p);
    } else {
        static_assert(std::is_polymorphic_v<U>, "Ref<T> needs T to be an engine object or a polymorphic interface of one");
        return dynamic_cast<const ObjectLife*>(p);
    }
}

template <class U>
const ObjectLife* LifeOf(U* p) {
    const ObjectLife* life = FindLife(p);
    if (p && !life) throw InvalidCastException("Ref<T> can only refer to engine objects.");
    return life;
}
} // namespace Detail

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const std::shared_ptr<U>& p)
        : owner_(p), ptr_(p.get()), life_(Detail::LifeOf(p.get())) {
        if (!p) owner_.reset();
    }

    // From a plain pointer to an object a shared_ptr owns (every engine object is);
    // throws std::bad_weak_ptr otherwise.
    template <class U>
        requires(std::is_convertible_v<U*, T*> && std::is_base_of_v<Shared, U>)
    Ref(U* p) {
        if (p) *this = Ref(SharedFrom(p));
    }

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) noexcept
        : owner_(other.owner_), ptr_(other.ptr_), life_(other.life_) {}

    // True while the object exists and is not destroyed.
    bool alive() const noexcept { return life_ && !owner_.expired() && life_->IsAlive(); }
    explicit operator bool() const noexcept { return alive(); }

    // The object, or null when empty or destroyed.
    T* get() const noexcept { return alive() ? ptr_ : nullptr; }
    // Owning pointer, or null when empty or destroyed.
    std::shared_ptr<T> lock() const noexcept {
        if (!life_ || !life_->IsAlive()) return {};
        auto strong = owner_.lock();
        if (!strong) return {};
        return std::shared_ptr<T>(std::move(strong), ptr_);
    }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    // Set once: true for a Ref that pointed at an object, destroyed or not.
    bool wasSet() const noexcept { return life_ != nullptr; }
    // Identity of the object (stable while this Ref exists); null when never set.
    const ObjectLife* identity() const noexcept { return life_; }
    // The object even when destroyed, as long as its memory lives (engine internals).
    T* unchecked() const noexcept { return owner_.expired() ? nullptr : ptr_; }

    void reset() noexcept { *this = Ref(); }

    // The runtime's `as`: the same object viewed as U, or null when it is not one.
    template <class U>
    Ref<U> As() const {
        T* p = unchecked();
        if (!p) return {};
        U* u = dynamic_cast<U*>(p);
        if (!u) return {};
        Ref<U> r;
        r.owner_ = owner_;
        r.ptr_ = u;
        r.life_ = life_;
        return r;
    }
    // A checked cast: InvalidCastException when the object is not a U.
    template <class U>
    Ref<U> Cast() const {
        if (!life_) return {};
        Ref<U> r = As<U>();
        if (!r.wasSet() && !owner_.expired()) throw InvalidCastException();
        return r;
    }

    // The runtime's object equality: a destroyed object equals null; two set
    // references are equal when they name the same object.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        if (!a.wasSet() || !b.wasSet()) return !a.alive() && !b.alive();
        return !a.owner_before(b) && !b.owner_before(a);
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.alive(); }
    // Against a plain pointer to any engine object: the same object, or both null.
    template <class U>
        requires(std::is_convertible_v<U*, const T*> || std::is_base_of_v<ObjectLife, U>)
    friend bool operator==(const Ref& a, U* b) noexcept {
        if (!b) return !a.alive();
        return a.life_ && !a.owner_.expired() && a.life_ == Detail::FindLife(b);
    }

    // Strict order by identity, for ordered containers.
    template <class U>
    bool owner_before(const Ref<U>& other) const noexcept { return owner_.owner_before(other.owner_); }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
        if (!alive()) Detail::ThrowRefAccess(life_ != nullptr);
        return ptr_;
    }

    std::weak_ptr<void> owner_;
    T* ptr_ = nullptr;
    const ObjectLife* life_ = nullptr;
};

template <class T>
Ref(std::shared_ptr<T>) -> Ref<T>;
template <class T>
Ref(T*) -> Ref<T>;

} // namespace Engine

// Hash by identity (the runtime keys dictionaries by object identity).
template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>{}(r.identity());
    }
};
