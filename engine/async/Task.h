#pragma once
// Task<T>: the result of an asynchronous method, with the runtime's task
// semantics rather than the usual lazy C++ task:
// - hot: calling a Task coroutine runs its body at once, up to its first real
//   suspension;
// - shared: a Task is a cheap copyable handle to one state; any number of
//   coroutines may await it, now or later;
// - outcomes: a value, a fault (the same exception object rethrown at every
//   await, never at the call) or a cancellation (an OperationCanceledException
//   escaping the body cancels the task instead of faulting it);
// - awaiting a finished task continues at once; when a task finishes, its
//   awaiters resume inside the finishing call, in the order they began to wait.
//
// A member coroutine of a class derived from Engine::Shared keeps the object's
// memory alive until it ends (the object must be owned by a shared_ptr, else
// the call throws std::bad_weak_ptr).
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/async/Frames.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Shared.h"

namespace Engine {

enum class TaskStatus : std::uint8_t { WaitingForActivation, RanToCompletion, Canceled, Faulted };

template <class T = void>
class Task;

namespace Async::Detail {

class TaskStateBase;

// One waiter on a task: a suspended coroutine, or a callback that owns itself
// (called once with the finished state, or with null when the state dies first).
struct TaskNode {
    TaskNode* prev = nullptr;
    TaskNode* next = nullptr;
    std::coroutine_handle<> handle;
    void (*callback)(TaskNode* self, TaskStateBase* finished) = nullptr;
    bool linked = false;
};

// True while play-stop teardown destroys frames: finishing tasks then wakes no
// coroutine, since every waiting frame is about to be destroyed.
bool TearingDown() noexcept;

// Resumes a coroutine, then whatever its finishing frames handed on, in a loop.
// Awaiters that resume task frames should resume through here: a frame resumed
// any other way still works, but a chain of tasks it finishes grows the stack.
void ResumeChain(std::coroutine_handle<> frame) noexcept;

// True when the exception is an OperationCanceledException (or derived).
bool IsCancellation(const std::exception_ptr& error) noexcept;

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    TaskStatus status() const noexcept { return status_; }
    bool IsCompleted() const noexcept { return status_ != TaskStatus::WaitingForActivation; }
    const std::exception_ptr& error() const noexcept { return error_; }

    void Attach(TaskNode* node) noexcept;
    void Detach(TaskNode* node) noexcept;

    // Sets the outcome and resumes every waiter in attach order. The caller keeps
    // the state alive for the call.
    void Finish(TaskStatus status, std::exception_ptr error);
    // The same, for the finishing coroutine `frame` (already destroyed): when a
    // ResumeChain loop resumed that frame, its last waiter is handed to that
    // loop instead of being resumed on top of it, so that long chains of
    // finishing tasks do not grow the stack (symmetric transfer is not a tail
    // call at -O1 or under the address sanitizer).
    void FinishFromFrame(TaskStatus status, std::exception_ptr error, const void* frame) noexcept;

    // Outcome as an await sees it: returns on success, else throws.
    void ThrowIfFailed() const;
    // A cancellation's exception (a TaskCanceledException when none was given).
    static std::exception_ptr CancellationError(std::exception_ptr given);

private:
    void SetOutcome(TaskStatus status, std::exception_ptr error) noexcept;
    TaskNode* PopFront() noexcept;

    TaskStatus status_ = TaskStatus::WaitingForActivation;
    std::exception_ptr error_;
    TaskNode* head_ = nullptr;
    TaskNode* tail_ = nullptr;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class U>
    void SetValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    const T& Get() const {
        ThrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <class T>
struct StateOf {
    using type = TaskState<T>;
};
template <>
struct StateOf<void> {
    using type = TaskStateBase;
};

// Awaiting a task. Lives in the awaiting frame; a frame torn down while waiting
// unlinks it.
template <class T>
class TaskAwaiter {
public:
    using State = typename StateOf<T>::type;

    explicit TaskAwaiter(std::shared_ptr<State> state) noexcept : state_(std::move(state)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (node_.linked) state_->Detach(&node_);
    }

    bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        node_.handle = awaiting;
        state_->Attach(&node_);
    }
    T await_resume() const {
        if (!state_) throw NullReferenceException("A null task was awaited.");
        if constexpr (std::is_void_v<T>)
            state_->ThrowIfFailed();
        else
            return state_->Get();
    }

private:
    std::shared_ptr<State> state_;
    TaskNode node_;
};

template <class Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
        Promise& promise = frame.promise();
        auto state = std::move(promise.state);
        auto keepAlive = std::move(promise.keepAlive);
        const TaskStatus status = promise.outcome;
        auto error = std::move(promise.error);
        const void* address = frame.address();
        // The frame frees itself before anyone resumes: results live in the state.
        frame.destroy();
        keepAlive.reset();
        state->FinishFromFrame(status, std::move(error), address);
    }
    void await_resume() const noexcept {}
};

class TaskPromiseBase {
public:
    TaskPromiseBase() noexcept = default;

    // A member coroutine of a Shared object holds the object's memory until it ends.
    template <class C, class... Args>
        requires std::derived_from<std::remove_cvref_t<C>, Shared>
    explicit TaskPromiseBase(C& self, Args&...)
        : keepAlive(static_cast<const Shared&>(self).shared_from_this()) {}

    std::suspend_never initial_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept {
        error = std::current_exception();
        outcome = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    }

    FrameRecord record{FrameKind::Task};
    std::shared_ptr<const Shared> keepAlive;
    TaskStatus outcome = TaskStatus::RanToCompletion;
    std::exception_ptr error;
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    Task<T> get_return_object();
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }

    template <class U = T>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        state->SetValue(std::forward<U>(value));
    }

    std::shared_ptr<TaskState<T>> state;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    Task<void> get_return_object();
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}

    std::shared_ptr<TaskStateBase> state;
};

} // namespace Async::Detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Async::Detail::TaskPromise<T>;
    using State = typename Async::Detail::StateOf<T>::type;

    Task() noexcept = default;
    explicit Task(std::shared_ptr<State> state) noexcept : state_(std::move(state)) {}

    // Every task is also a Task<> (the runtime's Task<T> is a Task).
    template <class U = T>
        requires(!std::is_void_v<U>)
    operator Task<void>() const noexcept {
        return Task<void>(state_);
    }

    explicit operator bool() const noexcept { return state_ != nullptr; }

    TaskStatus Status() const { return Checked().status(); }
    bool IsCompleted() const { return Checked().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The fault, or null (also for a cancelled task).
    std::exception_ptr Exception() const {
        return IsFaulted() ? state_->error() : std::exception_ptr();
    }

    // The value of a finished task; rethrows its failure. A task still running
    // has no result yet: InvalidOperationException (there is no blocking wait here).
    decltype(auto) Result() const {
        if (!Checked().IsCompleted())
            throw InvalidOperationException("The task has not completed; await it instead.");
        if constexpr (std::is_void_v<T>)
            state_->ThrowIfFailed();
        else
            return state_->Get();
    }

    Async::Detail::TaskAwaiter<T> operator co_await() const noexcept {
        return Async::Detail::TaskAwaiter<T>(state_);
    }

    const std::shared_ptr<State>& state() const noexcept { return state_; }

    friend bool operator==(const Task& a, const Task& b) noexcept { return a.state_ == b.state_; }

private:
    const State& Checked() const {
        if (!state_) throw NullReferenceException("The task is null.");
        return *state_;
    }

    std::shared_ptr<State> state_;
};

namespace Async::Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    state = std::make_shared<TaskState<T>>();
    record.handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
    return Task<T>(state);
}

inline Task<void> TaskPromise<void>::get_return_object() {
    state = std::make_shared<TaskStateBase>();
    record.handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
    return Task<void>(state);
}

} // namespace Async::Detail

// A task that has already run to completion (one shared instance).
Task<> CompletedTask();

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto state = std::make_shared<Async::Detail::TaskState<std::decay_t<T>>>();
    state->SetValue(std::forward<T>(value));
    state->Finish(TaskStatus::RanToCompletion, nullptr);
    return Task<std::decay_t<T>>(std::move(state));
}

// A faulted task holding exactly this exception object.
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    if (!error) throw ArgumentNullException("FromException needs an exception.");
    auto state = std::make_shared<typename Async::Detail::StateOf<T>::type>();
    state->Finish(TaskStatus::Faulted, std::move(error));
    return Task<T>(std::move(state));
}

template <class T = void, class E>
    requires std::derived_from<std::decay_t<E>, std::exception>
Task<T> FromException(E&& exception) {
    return FromException<T>(std::make_exception_ptr(std::forward<E>(exception)));
}

// A cancelled task; awaiting it throws TaskCanceledException.
template <class T = void>
Task<T> FromCanceled() {
    auto state = std::make_shared<typename Async::Detail::StateOf<T>::type>();
    state->Finish(TaskStatus::Canceled, nullptr);
    return Task<T>(std::move(state));
}

// Starts nobody awaits, whose failure must not go unseen: a fault or
// cancellation that ends the task is logged once through Debug::LogException
// (except the halt that stopping play raises).
void FireAndForget(const Task<>& task);

// Starts nobody awaits, whose failure stays silent.
inline void Discard(const Task<>& task) noexcept { static_cast<void>(task); }

} // namespace Engine
