#pragma once
// Delegates and plain multicast callbacks with the runtime's semantics.
//
// A delegate is a strongly held target plus a member function, or a free
// function, or a callable with an explicit identity. Two delegates built from
// the same pair compare equal, so `-=` with a freshly built delegate removes a
// subscription. Lambdas have no identity of their own: give them one.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Shared.h"

namespace Engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A free function (or a captureless lambda converted to one).
    Delegate(R (*fn)(Args...)) : call_(fn) {
        if (fn) {
            target_ = reinterpret_cast<const void*>(fn);
            kind_ = &typeid(fn);
        }
    }

    // A member function on a strongly held target.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(std::shared_ptr<C> target, M method) {
        const void* raw = target.get();
        call_ = [target = std::move(target), method](Args... args) -> R {
            return std::invoke(method, *target, std::forward<Args>(args)...);
        };
        SetIdentity(raw, method);
    }

    // A member function on `self`, which a shared_ptr must own (engine objects do).
    template <class C, class M>
        requires(std::is_member_function_pointer_v<M> && std::is_base_of_v<Shared, C>)
    Delegate(C* self, M method) : Delegate(SharedFrom(self), method) {}

    // Any callable, with an explicit identity: equal identities make equal delegates.
    template <class F>
    static Delegate Bind(const void* identity, F&& fn) {
        Delegate d;
        d.call_ = std::forward<F>(fn);
        d.target_ = identity;
        d.kind_ = &typeid(Delegate);
        return d;
    }

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
    R Invoke(Args... args) const { return call_(std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return static_cast<bool>(call_); }
    const void* Target() const noexcept { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.target_ == b.target_ && a.kind_ == b.kind_ && a.method_ == b.method_;
    }

private:
    template <class M>
    void SetIdentity(const void* target, M method) {
        static_assert(sizeof(M) <= sizeof(method_));
        target_ = target;
        kind_ = &typeid(M);
        std::memcpy(method_.data(), &method, sizeof(M));
    }

    std::function<R(Args...)> call_;
    const void* target_ = nullptr;
    const std::type_info* kind_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

// A plain multicast callback (the runtime's `Action<...>` event): adding keeps
// duplicates, removing takes out the newest equal entry, raising walks a
// snapshot and stops, rethrowing, at the first exception.
template <class... Args>
class Action {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Action& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Action& operator-=(const Handler& h) { Remove(h); return *this; }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // True when anything is subscribed (the runtime's non-null event).
    explicit operator bool() const noexcept { return !handlers_.empty(); }
    int Count() const noexcept { return static_cast<int>(handlers_.size()); }
    void Clear() noexcept { handlers_.clear(); }

protected:
    std::vector<Handler> handlers_;
};

} // namespace Engine
