/*
 * Lets ordinary code, rather than a coroutine body, decide the outcome of a task by holding its
 * shared state. The TrySet calls refuse a completed state and otherwise pass through the private
 * Finish. The Set calls are built on them and turn a refusal into an exception.
 */
#pragma once
// A task finished by hand. Copies refer to the same task, as references do.
// Finishing resumes the task's awaiters inside the finishing call.
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"

namespace Engine {

template <class T = void>
class TaskCompletionSource {
public:
    using State = typename Async::Detail::StateOf<T>::type;

    TaskCompletionSource() : state_(std::make_shared<State>()) {}

    // The handle shares ownership of the state, so the task stays usable after this source is
    // gone.
    Task<T> GetTask() const noexcept { return Task<T>(state_); }
    // The runtime's property name.
    Task<T> task() const noexcept { return GetTask(); }

    // Set* throw InvalidOperationException when the task has already finished;
    // TrySet* return false instead.
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        // Checked before the value is stored, since awaiters may hold a reference to the earlier
        // result that a second store would destroy.
        if (state_->IsCompleted()) return false;
        // The value must be in place before Finish, because awaiters resumed there read it at
        // once.
        state_->SetValue(std::move(value));
        Finish(TaskStatus::RanToCompletion, nullptr);
        return true;
    }
    template <class U = T>
        requires(std::is_void_v<U>)
    bool TrySetResult() {
        if (state_->IsCompleted()) return false;
        Finish(TaskStatus::RanToCompletion, nullptr);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        // Comes before the completed check, so a null error throws even when the task has already
        // finished.
        if (!error) throw ArgumentNullException("SetException needs an exception.");
        if (state_->IsCompleted()) return false;
        Finish(TaskStatus::Faulted, std::move(error));
        return true;
    }
    template <class E>
        requires std::derived_from<std::decay_t<E>, std::exception>
    bool TrySetException(E&& exception) {
        // Wraps the object and calls the overload above; an exception_ptr does not meet this
        // template's constraint and goes there directly.
        return TrySetException(std::make_exception_ptr(std::forward<E>(exception)));
    }
    bool TrySetCanceled() {
        if (state_->IsCompleted()) return false;
        // With no error given, the state supplies a TaskCanceledException.
        Finish(TaskStatus::Canceled, nullptr);
        return true;
    }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (!TrySetResult<U>(std::move(value))) ThrowCompleted();
    }
    template <class U = T>
        requires(std::is_void_v<U>)
    void SetResult() {
        if (!TrySetResult<U>()) ThrowCompleted();
    }
    // Takes an exception object or an exception_ptr; overload resolution on TrySetException picks
    // the right form.
    template <class E>
    void SetException(E&& exception) {
        if (!TrySetException(std::forward<E>(exception))) ThrowCompleted();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) ThrowCompleted();
    }

private:
    void Finish(TaskStatus status, std::exception_ptr error) {
        auto keep = state_;  // a resumed awaiter may drop this source
        keep->Finish(status, std::move(error));
    }
    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationException("An attempt was made to transition a task to a final state when it had already completed.");
    }

    std::shared_ptr<State> state_;
};

} // namespace Engine
