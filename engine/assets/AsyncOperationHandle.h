#pragma once
// AsyncOperationHandle<T>: the handle of an asset operation (a load, a label
// load, an instantiation, a scene load, a chain or a completed operation).
//
// Status is None until the operation completes, then Succeeded or Failed; a
// failed operation carries its OperationException and an empty Result. On
// completion, in this order: the typed Completed handlers, the untyped ones
// (each in the order added, each guarded: a throwing handler is logged), then
// the awaiters of Task(). A handler added after completion runs at once. Task()
// is the operation as a task: its result, or a fault with the operation's
// exception (the same object at every await); `co_await handle` awaits it.
//
// Handles are cheap copies of one operation. Addressables::Release releases
// it; from then on every copy reads IsValid() false, and using it throws
// InvalidOperationException. A failed operation is not logged by itself: its
// failure reaches whoever looks at Status, OperationException or the task.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/String.h"

namespace Engine {

class AsyncOperation;
class SceneOperation;

// Values as the engine numbers them.
enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

template <class T = void>
class AsyncOperationHandle;

// What an operation of T yields: a reference for engine object types, the value otherwise.
template <class T>
using AsyncOperationResult = std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T>;

// A loaded scene (the result of a scene load).
class SceneInstance {
public:
    SceneInstance() = default;
    // The scene (invalid until it is activated).
    Engine::Scene Scene() const;
    // Lets a scene loaded with activateOnLoad false activate; the returned
    // operation completes when it has.
    std::shared_ptr<AsyncOperation> ActivateAsync() const;

    explicit SceneInstance(std::shared_ptr<SceneOperation> operation) : operation_(std::move(operation)) {}

private:
    std::shared_ptr<SceneOperation> operation_;
};

namespace Detail {

class OperationBase : public Shared {
public:
    String debugName;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::exception_ptr error;
    bool done = false;
    bool released = false;
    bool releaseWhenDone = false;
    int32_t refCount = 1;
    std::vector<Delegate<void(AsyncOperationHandle<void>)>> untypedHandlers;
    // Engine-side continuations (chains), after the handlers.
    std::vector<std::function<void()>> continuations;
    // Run once when the operation is released (holds and instances it keeps).
    std::vector<std::function<void()>> onRelease;

    // Completes once: handlers, continuations, then the task.
    void Complete(AsyncOperationStatus outcome, std::exception_ptr exception);
    // Runs `work` when the operation completes (at once when it has).
    void WhenDone(std::function<void()> work);

    // The result as an engine object, when it is one.
    virtual Object* ResultObject() const = 0;
    virtual Task<> UntypedTask() = 0;

protected:
    virtual void RaiseTyped() = 0;
    virtual void FinishTask() = 0;
};

template <class T>
class Operation final : public OperationBase {
public:
    using Result = AsyncOperationResult<T>;

    Result result{};
    std::vector<Delegate<void(AsyncOperationHandle<T>)>> handlers;

    Task<Result> GetTask() {
        if (!source_) {
            source_.emplace();
            if (done) Settle();
        }
        return source_->GetTask();
    }
    Object* ResultObject() const override {
        if constexpr (std::is_base_of_v<Object, T>) return result.get();
        else return nullptr;
    }
    Task<> UntypedTask() override { return GetTask(); }

private:
    void RaiseTyped() override;
    void FinishTask() override {
        if (source_) Settle();
    }
    void Settle() {
        if (status == AsyncOperationStatus::Succeeded) source_->TrySetResult(result);
        else source_->TrySetException(error);
    }

    std::optional<TaskCompletionSource<Result>> source_;
};

// Releases one reference to the operation (the last one releases it, or marks
// it to release when it completes).
void ReleaseOperation(const std::shared_ptr<OperationBase>& operation);

[[noreturn]] void ThrowInvalidHandle();

// A delegate with an identity of its own, for handlers given as plain callables.
template <class H, class F>
H UniqueHandler(F&& fn) {
    auto token = std::make_shared<char>();
    const void* identity = token.get();
    return H::Bind(identity, [token, fn = std::forward<F>(fn)](auto&&... args) mutable { fn(args...); });
}

} // namespace Detail

// The Completed event of a handle: `handle.Completed += handler`.
template <class T>
class AsyncOperationCompletedEvent {
public:
    using Handler = Delegate<void(AsyncOperationHandle<T>)>;

    AsyncOperationCompletedEvent() = default;
    explicit AsyncOperationCompletedEvent(std::shared_ptr<Detail::Operation<T>> op) : op_(std::move(op)) {}

    AsyncOperationCompletedEvent& operator+=(Handler handler);
    template <class F>
        requires(!std::is_convertible_v<F, Handler> && std::invocable<F&, AsyncOperationHandle<T>>)
    AsyncOperationCompletedEvent& operator+=(F&& fn) {
        return *this += Detail::UniqueHandler<Handler>(std::forward<F>(fn));
    }
    AsyncOperationCompletedEvent& operator-=(const Handler& handler);

private:
    std::shared_ptr<Detail::Operation<T>> op_;
};

template <class T>
class AsyncOperationHandle {
public:
    using ResultType = AsyncOperationResult<T>;

    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<Detail::Operation<T>> op) : op_(op), Completed(std::move(op)) {}
    AsyncOperationHandle(const AsyncOperationHandle& other) : op_(other.op_), Completed(other.op_) {}
    AsyncOperationHandle& operator=(const AsyncOperationHandle& other) {
        op_ = other.op_;
        Completed = AsyncOperationCompletedEvent<T>(other.op_);
        return *this;
    }

    bool IsValid() const noexcept { return op_ && !op_->released; }
    bool IsDone() const { return Checked().done; }
    AsyncOperationStatus Status() const { return Checked().status; }
    const ResultType& Result() const { return Checked().result; }
    std::exception_ptr OperationException() const { return Checked().error; }
    float PercentComplete() const { return Checked().done ? 1.0f : 0.0f; }
    const String& DebugName() const { return Checked().debugName; }
    Engine::Task<ResultType> Task() const { return const_cast<Detail::Operation<T>&>(Checked()).GetTask(); }
    auto operator co_await() const { return Task().operator co_await(); }

    operator AsyncOperationHandle<void>() const;

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) noexcept { return a.op_ == b.op_; }

    // Engine side.
    const std::shared_ptr<Detail::Operation<T>>& operation() const noexcept { return op_; }

private:
    const Detail::Operation<T>& Checked() const {
        if (!IsValid()) Detail::ThrowInvalidHandle();
        return *op_;
    }

    std::shared_ptr<Detail::Operation<T>> op_;

public:
    AsyncOperationCompletedEvent<T> Completed;
};

// The untyped handle of any operation.
template <>
class AsyncOperationHandle<void> {
public:
    class CompletedEvent {
    public:
        using Handler = Delegate<void(AsyncOperationHandle<void>)>;
        CompletedEvent() = default;
        explicit CompletedEvent(std::shared_ptr<Detail::OperationBase> op) : op_(std::move(op)) {}
        CompletedEvent& operator+=(Handler handler);
        template <class F>
            requires(!std::is_convertible_v<F, Handler> && std::invocable<F&, AsyncOperationHandle<void>>)
        CompletedEvent& operator+=(F&& fn) {
            return *this += Detail::UniqueHandler<Handler>(std::forward<F>(fn));
        }
        CompletedEvent& operator-=(const Handler& handler);

    private:
        std::shared_ptr<Detail::OperationBase> op_;
    };

    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<Detail::OperationBase> op) : op_(op), Completed(std::move(op)) {}
    AsyncOperationHandle(const AsyncOperationHandle& other) : op_(other.op_), Completed(other.op_) {}
    AsyncOperationHandle& operator=(const AsyncOperationHandle& other) {
        op_ = other.op_;
        Completed = CompletedEvent(other.op_);
        return *this;
    }

    bool IsValid() const noexcept { return op_ && !op_->released; }
    bool IsDone() const { return Checked().done; }
    AsyncOperationStatus Status() const { return Checked().status; }
    // The result when it is an engine object (null otherwise).
    Ref<Object> Result() const;
    std::exception_ptr OperationException() const { return Checked().error; }
    float PercentComplete() const { return Checked().done ? 1.0f : 0.0f; }
    const String& DebugName() const { return Checked().debugName; }
    Engine::Task<> Task() const { return const_cast<Detail::OperationBase&>(Checked()).UntypedTask(); }
    auto operator co_await() const { return Task().operator co_await(); }

    // The typed handle of the same operation; InvalidCastException when it is of another type.
    template <class U>
    AsyncOperationHandle<U> Convert() const {
        if (!op_) return {};
        auto typed = std::dynamic_pointer_cast<Detail::Operation<U>>(op_);
        if (!typed) throw InvalidCastException("The operation's result is not of the requested type.");
        return AsyncOperationHandle<U>(std::move(typed));
    }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) noexcept { return a.op_ == b.op_; }

    const std::shared_ptr<Detail::OperationBase>& operation() const noexcept { return op_; }

private:
    const Detail::OperationBase& Checked() const {
        if (!IsValid()) Detail::ThrowInvalidHandle();
        return *op_;
    }

    std::shared_ptr<Detail::OperationBase> op_;

public:
    CompletedEvent Completed;
};

// ---------------------------------------------------------------------------

template <class T>
AsyncOperationHandle<T>::operator AsyncOperationHandle<void>() const {
    return AsyncOperationHandle<void>(std::static_pointer_cast<Detail::OperationBase>(op_));
}

template <class T>
void Detail::Operation<T>::RaiseTyped() {
    auto list = std::move(handlers);
    handlers.clear();
    if (list.empty()) return;
    AsyncOperationHandle<T> self(std::static_pointer_cast<Operation<T>>(SharedFrom(static_cast<OperationBase*>(this))));
    for (const auto& h : list) Guarded(nullptr, [&] { h(self); });
}

template <class T>
AsyncOperationCompletedEvent<T>& AsyncOperationCompletedEvent<T>::operator+=(Handler handler) {
    if (!op_ || op_->released) Detail::ThrowInvalidHandle();
    if (!handler) return *this;
    if (op_->done) {
        AsyncOperationHandle<T> self(op_);
        Guarded(nullptr, [&] { handler(self); });
        return *this;
    }
    op_->handlers.push_back(std::move(handler));
    return *this;
}

template <class T>
AsyncOperationCompletedEvent<T>& AsyncOperationCompletedEvent<T>::operator-=(const Handler& handler) {
    if (!op_) return *this;
    auto& list = op_->handlers;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
            list.erase(std::next(it).base());
            break;
        }
    }
    return *this;
}

} // namespace Engine
