#pragma once
// Promises: a pending value that is later resolved or rejected once, with
// handlers that run synchronously when it settles (or at once when it already
// has). Promise<> carries no value, Promise<T> a T. Promises are shared objects:
// create them with std::make_shared<Promise<>>() and pass shared_ptrs.
//
//   Resolve() / Resolve(value)  settles a pending promise and runs its handlers
//   Reject(exception)           the same for a failure (exception_ptr or object)
//   CurState()                  Pending, Resolved or Rejected
//   Then(f)                     a new promise: f runs when this resolves (with the
//                               value for Promise<T>); if f returns a promise the
//                               new one follows it, if f returns a value (Promise<T>
//                               only) the new one resolves with it; when f throws,
//                               the new one is rejected with that exception; when
//                               this is rejected, the new one is rejected with the
//                               same exception and f never runs
//   Then(f, onRejected)         also handles a rejection (the new one then resolves
//                               unless onRejected throws)
//   Catch(handler)              a new promise: resolves when this resolves (Promise<>
//                               only; see below), else runs the handler with the
//                               exception and resolves, or rejects with what the
//                               handler throws
//   Done(onResolved, onRejected) terminal handlers, no new promise
//   Promise<>::Resolved(), Rejected(ex), All(promises), Sequence(functions)
//
// Settling a promise that is not pending throws PromiseStateException. Handlers
// run in the order they were added; a handler added while the promise settles
// runs at once.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

enum class PromiseState { Pending, Rejected, Resolved };

ENGINE_DECLARE_EXCEPTION(PromiseStateException, Exception, "The promise is not pending.")

template <class T = void>
class Promise;

// The interface types of the promise library are the promise types themselves.
template <class T = void>
using IPromise = Promise<T>;

namespace detail {

template <class X>
struct PromiseTraits {
    static constexpr bool isPromise = false;
};
template <class U>
struct PromiseTraits<std::shared_ptr<Promise<U>>> {
    static constexpr bool isPromise = true;
    using value = U;
};

// Shared state and handler lists of both promise kinds.
class PromiseCore : public std::enable_shared_from_this<PromiseCore> {
public:
    PromiseState CurState() const { return state_; }

protected:
    void CheckPending(const char* action) const {
        if (state_ != PromiseState::Pending)
            throw PromiseStateException(String("Attempt to ") + action + " a promise that is already " +
                                        (state_ == PromiseState::Resolved ? "resolved" : "rejected") +
                                        "; a promise can only be settled while it is pending.");
    }
    static std::exception_ptr RequireException(std::exception_ptr ex) {
        if (!ex) throw ArgumentNullException("Value cannot be null. (Parameter 'ex')");
        return ex;
    }
    void SettleRejected(std::exception_ptr ex) {
        CheckPending("reject");
        // A handler may drop the last owner of this promise: keep it alive.
        auto keepAlive = weak_from_this().lock();
        exception_ = RequireException(std::move(ex));
        state_ = PromiseState::Rejected;
        auto handlers = std::move(rejectHandlers_);
        resolveHandlers_.clear();
        rejectHandlers_.clear();
        for (auto& h : handlers) h(exception_);
    }
    void RunResolveHandlers() {
        auto keepAlive = weak_from_this().lock();
        auto handlers = std::move(resolveHandlers_);
        resolveHandlers_.clear();
        rejectHandlers_.clear();
        for (auto& h : handlers) h();
    }
    // Registers both handlers, or runs the matching one at once when settled.
    void Subscribe(std::function<void()> onResolved, std::function<void(std::exception_ptr)> onRejected) {
        switch (state_) {
            case PromiseState::Pending:
                resolveHandlers_.push_back(std::move(onResolved));
                rejectHandlers_.push_back(std::move(onRejected));
                break;
            case PromiseState::Resolved:
                onResolved();
                break;
            case PromiseState::Rejected:
                onRejected(exception_);
                break;
        }
    }

    PromiseState state_ = PromiseState::Pending;
    std::exception_ptr exception_;
    std::vector<std::function<void()>> resolveHandlers_;
    std::vector<std::function<void(std::exception_ptr)>> rejectHandlers_;
};

// Makes `target` follow `source` (which may be null: a NullReferenceException).
template <class U, class P>
void Follow(const std::shared_ptr<Promise<U>>& source, const std::shared_ptr<P>& target) {
    if (!source) {
        target->Reject(std::make_exception_ptr(NullReferenceException()));
        return;
    }
    if constexpr (std::is_void_v<U>) {
        source->Done([target]() { target->Resolve(); }, [target](std::exception_ptr ex) { target->Reject(ex); });
    } else {
        source->Done([target](const U& value) { target->Resolve(value); },
                     [target](std::exception_ptr ex) { target->Reject(ex); });
    }
}

// Settles `result` with what `f(args...)` gives: nothing, a value, or a promise
// to follow. Only a throw of `f` itself rejects `result`; what the handlers of
// `result` throw goes on to the caller.
template <class Result, class F, class... Args>
void Chain(const std::shared_ptr<Result>& result, F& f, Args&&... args) {
    using R = std::invoke_result_t<F&, Args...>;
    if constexpr (std::is_void_v<R>) {
        try {
            f(std::forward<Args>(args)...);
        } catch (...) {
            result->Reject(std::current_exception());
            return;
        }
        result->Resolve();
    } else {
        std::optional<R> produced;
        try {
            produced.emplace(f(std::forward<Args>(args)...));
        } catch (...) {
            result->Reject(std::current_exception());
            return;
        }
        if constexpr (PromiseTraits<R>::isPromise) {
            Follow(*produced, result);
        } else {
            result->Resolve(std::move(*produced));
        }
    }
}

template <class R>
struct ChainedPromise {
    using type = Promise<std::conditional_t<std::is_void_v<R>, void, R>>;
};
template <class U>
struct ChainedPromise<std::shared_ptr<Promise<U>>> {
    using type = Promise<U>;
};

} // namespace detail

template <>
class Promise<void> : public detail::PromiseCore {
public:
    Promise() = default;
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;

    void Resolve() {
        CheckPending("resolve");
        state_ = PromiseState::Resolved;
        RunResolveHandlers();
    }
    void Reject(std::exception_ptr ex) { SettleRejected(std::move(ex)); }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    void Reject(const E& ex) {
        SettleRejected(std::make_exception_ptr(ex));
    }

    // f() returns void, a value or a promise (see the header comment).
    template <class F>
        requires std::is_invocable_v<F&>
    auto Then(F onResolved) -> std::shared_ptr<typename detail::ChainedPromise<std::invoke_result_t<F&>>::type> {
        using Next = typename detail::ChainedPromise<std::invoke_result_t<F&>>::type;
        auto result = std::make_shared<Next>();
        Subscribe([result, f = std::move(onResolved)]() mutable { detail::Chain(result, f); },
                  [result](std::exception_ptr ex) { result->Reject(ex); });
        return result;
    }
    template <class F, class G>
        requires(std::is_invocable_v<F&> && std::is_invocable_v<G&, std::exception_ptr>)
    std::shared_ptr<Promise<>> Then(F onResolved, G onRejected) {
        auto result = std::make_shared<Promise<>>();
        Subscribe([result, f = std::move(onResolved)]() mutable { detail::Chain(result, f); },
                  [result, g = std::move(onRejected)](std::exception_ptr ex) mutable { detail::Chain(result, g, ex); });
        return result;
    }

    // handler(std::exception_ptr) returns nothing or a promise to follow.
    template <class G>
        requires std::is_invocable_v<G&, std::exception_ptr>
    std::shared_ptr<Promise<>> Catch(G onRejected) {
        auto result = std::make_shared<Promise<>>();
        Subscribe([result]() { result->Resolve(); },
                  [result, g = std::move(onRejected)](std::exception_ptr ex) mutable { detail::Chain(result, g, ex); });
        return result;
    }

    // Terminal handlers: nothing is returned and nothing catches what they throw.
    void Done(std::function<void()> onResolved, std::function<void(std::exception_ptr)> onRejected = {}) {
        Subscribe(onResolved ? std::move(onResolved) : [] {},
                  onRejected ? std::move(onRejected) : [](std::exception_ptr) {});
    }

    // One resolved promise shared by all callers.
    static std::shared_ptr<Promise<>> Resolved() {
        static const std::shared_ptr<Promise<>> resolved = [] {
            auto p = std::make_shared<Promise<>>();
            p->Resolve();
            return p;
        }();
        return resolved;
    }
    static std::shared_ptr<Promise<>> Rejected(std::exception_ptr ex) {
        auto p = std::make_shared<Promise<>>();
        p->Reject(std::move(ex));
        return p;
    }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    static std::shared_ptr<Promise<>> Rejected(const E& ex) {
        return Rejected(std::make_exception_ptr(ex));
    }

    // Resolves when every promise has resolved (at once for none); rejects with
    // the first rejection.
    static std::shared_ptr<Promise<>> All(const std::vector<std::shared_ptr<Promise<>>>& promises);
    // Runs the functions one after another, each when the promise of the one
    // before has resolved; a rejection (or a throw) ends the sequence with it.
    // The first function runs inside the call.
    static std::shared_ptr<Promise<>> Sequence(const std::vector<std::function<std::shared_ptr<Promise<>>()>>& functions);
};

template <class T>
class Promise : public detail::PromiseCore {
public:
    Promise() = default;
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;

    void Resolve(T value) {
        CheckPending("resolve");
        value_.emplace(std::move(value));
        state_ = PromiseState::Resolved;
        RunResolveHandlers();
    }
    void Reject(std::exception_ptr ex) { SettleRejected(std::move(ex)); }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    void Reject(const E& ex) {
        SettleRejected(std::make_exception_ptr(ex));
    }

    // f(const T&) returns void, a value or a promise (see the header comment).
    template <class F>
        requires std::is_invocable_v<F&, const T&>
    auto Then(F onResolved) -> std::shared_ptr<typename detail::ChainedPromise<std::invoke_result_t<F&, const T&>>::type> {
        using Next = typename detail::ChainedPromise<std::invoke_result_t<F&, const T&>>::type;
        auto result = std::make_shared<Next>();
        Subscribe([this_value = &value_, result, f = std::move(onResolved)]() mutable {
                      detail::Chain(result, f, std::as_const(**this_value));
                  },
                  [result](std::exception_ptr ex) { result->Reject(ex); });
        return result;
    }
    template <class F, class G>
        requires(std::is_invocable_v<F&, const T&> && std::is_invocable_v<G&, std::exception_ptr>)
    std::shared_ptr<Promise<>> Then(F onResolved, G onRejected) {
        auto result = std::make_shared<Promise<>>();
        Subscribe([this_value = &value_, result, f = std::move(onResolved)]() mutable {
                      detail::Chain(result, f, std::as_const(**this_value));
                  },
                  [result, g = std::move(onRejected)](std::exception_ptr ex) mutable { detail::Chain(result, g, ex); });
        return result;
    }

    // handler(std::exception_ptr) returning nothing: a Promise<> that resolves
    // when this resolves (the value is dropped) or after the handler ran.
    // Returning a T: a Promise<T> with this value or the handler's.
    template <class G>
        requires std::is_invocable_v<G&, std::exception_ptr>
    auto Catch(G onRejected) {
        using R = std::invoke_result_t<G&, std::exception_ptr>;
        if constexpr (std::is_void_v<R>) {
            auto result = std::make_shared<Promise<>>();
            Subscribe([result]() { result->Resolve(); },
                      [result, g = std::move(onRejected)](std::exception_ptr ex) mutable { detail::Chain(result, g, ex); });
            return result;
        } else {
            static_assert(std::is_convertible_v<R, T>, "a recovering Catch handler returns the promised type");
            auto result = std::make_shared<Promise<T>>();
            Subscribe([this_value = &value_, result]() { result->Resolve(**this_value); },
                      [result, g = std::move(onRejected)](std::exception_ptr ex) mutable { detail::Chain(result, g, ex); });
            return result;
        }
    }

    void Done(std::function<void(const T&)> onResolved, std::function<void(std::exception_ptr)> onRejected = {}) {
        Subscribe([this_value = &value_, f = std::move(onResolved)]() {
                      if (f) f(**this_value);
                  },
                  onRejected ? std::move(onRejected) : [](std::exception_ptr) {});
    }

    // The value of a resolved promise (InvalidOperationException otherwise).
    const T& Value() const {
        if (state_ != PromiseState::Resolved) throw InvalidOperationException("The promise is not resolved.");
        return *value_;
    }

    static std::shared_ptr<Promise<T>> Resolved(T value) {
        auto p = std::make_shared<Promise<T>>();
        p->Resolve(std::move(value));
        return p;
    }
    static std::shared_ptr<Promise<T>> Rejected(std::exception_ptr ex) {
        auto p = std::make_shared<Promise<T>>();
        p->Reject(std::move(ex));
        return p;
    }

private:
    std::optional<T> value_;
};

} // namespace Engine
