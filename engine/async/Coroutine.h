#pragma once
// Engine coroutines: generators stepped by the player loop (step 5). A coroutine
// function returns Coroutine and yields nullptr (next frame), a wait object or
// another coroutine:
//     Engine::Coroutine Blink() { co_yield nullptr; }
// MonoBehaviour::StartCoroutine runs the first step inside the call and returns
// a CoroutineHandle.
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Frames.h"
#include "engine/async/Waits.h"
#include "engine/core/Shared.h"

namespace Engine {

class MonoBehaviour;
class CoroutineHandle;

namespace Async::Detail {
struct CoroutineRun;
}

class Coroutine {
public:
    struct promise_type;

    Coroutine() noexcept = default;
    Coroutine(Coroutine&& other) noexcept;
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    explicit operator bool() const noexcept { return frame_ != nullptr; }

private:
    friend struct Async::Detail::CoroutineRun;
    explicit Coroutine(std::coroutine_handle<promise_type> frame) noexcept : frame_(frame) {}
    std::coroutine_handle<promise_type> Release() noexcept;

    std::coroutine_handle<promise_type> frame_;
};

// What StartCoroutine returns: a copyable reference to one running coroutine.
// A default-constructed handle is null. Two handles compare equal when they
// refer to the same started coroutine.
class CoroutineHandle {
public:
    CoroutineHandle() noexcept = default;

    explicit operator bool() const noexcept { return run_ != nullptr; }
    // True until the coroutine ends, is stopped or is torn down.
    bool IsRunning() const noexcept;

    friend bool operator==(const CoroutineHandle&, const CoroutineHandle&) noexcept = default;

private:
    friend struct Async::Detail::CoroutineRun;
    friend class MonoBehaviour;
    explicit CoroutineHandle(std::shared_ptr<Async::Detail::CoroutineRun> run) noexcept
        : run_(std::move(run)) {}

    std::shared_ptr<Async::Detail::CoroutineRun> run_;
};

struct Coroutine::promise_type {
    enum class Yield : std::uint8_t { None, NextFrame, Wait, Nested, Handle };

    // Resuming after a yield: throws what the scheduler handed in (a cancelled
    // wait's exception, a predicate's failure) at the yield.
    struct YieldAwaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const {
            if (promise->resumeError) std::rethrow_exception(std::exchange(promise->resumeError, nullptr));
        }
    };

    promise_type() noexcept = default;

    // A member coroutine of a Shared object holds the object's memory until it ends.
    template <class C, class... Args>
        requires std::derived_from<std::remove_cvref_t<C>, Shared>
    explicit promise_type(C& self, Args&...)
        : keepAlive(static_cast<const Shared&>(self).shared_from_this()) {}

    Coroutine get_return_object() noexcept {
        auto frame = std::coroutine_handle<promise_type>::from_promise(*this);
        record.handle = frame;
        return Coroutine(frame);
    }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // co_yield nullptr: the next frame.
    YieldAwaiter yield_value(std::nullptr_t) noexcept {
        yielded = Yield::NextFrame;
        return {this};
    }
    // co_yield WaitForSeconds(..), WaitForSecondsRealtime, WaitUntil, WaitWhile, ...
    YieldAwaiter yield_value(Async::Detail::WaitSpec spec) noexcept {
        yielded = Yield::Wait;
        wait = std::move(spec);
        return {this};
    }
    // co_yield Other(): runs it inside this coroutine, at once; continues when it ends.
    YieldAwaiter yield_value(Coroutine routine) noexcept {
        yielded = Yield::Nested;
        nested = std::move(routine);
        return {this};
    }
    // co_yield handle: continues once that started coroutine is no longer running
    // (at once when it already is not, else at a later step 5).
    YieldAwaiter yield_value(CoroutineHandle handle) noexcept {
        yielded = Yield::Handle;
        awaited = std::move(handle);
        return {this};
    }

    // An engine coroutine only yields; awaiting a task belongs in a Task coroutine
    // (the loop, not the task, must decide when a coroutine step runs).
    template <class Awaitable>
    void await_transform(Awaitable&&) = delete;

    Async::Detail::FrameRecord record{Async::Detail::FrameKind::Generator};
    std::shared_ptr<const Shared> keepAlive;
    Yield yielded = Yield::None;
    Async::Detail::WaitSpec wait;
    Coroutine nested;
    CoroutineHandle awaited;
    std::exception_ptr error;
    std::exception_ptr resumeError;
};

inline Coroutine::Coroutine(Coroutine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}

inline Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, nullptr);
    }
    return *this;
}

inline Coroutine::~Coroutine() {
    if (frame_) frame_.destroy();
}

inline std::coroutine_handle<Coroutine::promise_type> Coroutine::Release() noexcept {
    return std::exchange(frame_, nullptr);
}

} // namespace Engine
