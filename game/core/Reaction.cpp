/*
 * Runs one piece of work as an awaitable task, whether the work is a plain call, a task or a
 * promise, and then waits out the optional pause. Constructing a reaction just stores the callable
 * and its settings; the work starts when Resolve is called. A missing callable, or one that hands
 * back no task or promise, fails with a NullReferenceException. A failure in the work leaves
 * Resolve before the pause is reached.
 */
#include "game/core/Reaction.h"

#include <exception>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"

namespace DM {

Reaction::Reaction(const std::shared_ptr<Reaction>& parent, Engine::String description,
                   Engine::Ref<Engine::Object> context, float waitSeconds)
    : parent_(parent), description_(std::move(description)), context_(std::move(context)), waitSeconds_(waitSeconds) {}

Engine::Task<> Reaction::PauseAfterWork() {
    // Zero and negative waits end here without suspending.
    if (waitSeconds_ > 0.0f) {
        Engine::WaitForSeconds pause(waitSeconds_);
        co_await pause;
    }
}

BlankReaction::BlankReaction() : Reaction(nullptr, Engine::String(), nullptr, 0.0f) {}

// A finished task rather than an empty one, because the tree's walk throws on an empty task.
Engine::Task<> BlankReaction::Resolve() { return Engine::CompletedTask(); }

SynchronousReaction::SynchronousReaction(std::function<void()> action, const std::shared_ptr<Reaction>& parent,
                                         Engine::String description, Engine::Ref<Engine::Object> context,
                                         float waitSeconds)
    : Reaction(parent, std::move(description), std::move(context), waitSeconds), action(std::move(action)) {}

Engine::Task<> SynchronousReaction::Resolve() {
    if (!action) throw Engine::NullReferenceException("The reaction has no action to run.");
    action();
    Engine::Task<> pause = PauseAfterWork();
    co_await pause;
}

AsynchronousReaction::AsynchronousReaction(std::function<Engine::Task<>()> asyncFunction,
                                           const std::shared_ptr<Reaction>& parent, Engine::String description,
                                           Engine::Ref<Engine::Object> context, float waitSeconds)
    : Reaction(parent, std::move(description), std::move(context), waitSeconds),
      asyncFunction(std::move(asyncFunction)) {}

Engine::Task<> AsynchronousReaction::Resolve() {
    if (!asyncFunction) throw Engine::NullReferenceException("The reaction has no function to run.");
    Engine::Task<> work = asyncFunction();
    if (!work) throw Engine::NullReferenceException("The reaction's function returned no task.");
    co_await work;
    Engine::Task<> pause = PauseAfterWork();
    co_await pause;
}

PromiseReaction::PromiseReaction(PromiseFunction promiseFunction, const std::shared_ptr<Reaction>& parent,
                                 Engine::String description, Engine::Ref<Engine::Object> context, float waitSeconds)
    : Reaction(parent, std::move(description), std::move(context), waitSeconds),
      promiseFunction(std::move(promiseFunction)) {}

namespace {
// Shared by the two promise callbacks and the waiting coroutine. It lives behind a shared_ptr
// because the callbacks may outlast the coroutine's frame.
struct PromiseWaitState {
    bool resolved = false;
    std::exception_ptr exception;
};
} // namespace

Engine::Task<> PromiseReaction::Resolve() {
    if (!promiseFunction) throw Engine::NullReferenceException("The reaction has no promise function to run.");
    auto state = std::make_shared<PromiseWaitState>();
    std::shared_ptr<Engine::IPromise<>> promise = promiseFunction();
    if (!promise) throw Engine::NullReferenceException("The reaction's function returned no promise.");
    // Catch is attached to the promise that Then returns, so a rejection of the source passes
    // through Then to reach it.
    promise->Then([state]() { state->resolved = true; })->Catch([state](std::exception_ptr ex) {
        state->exception = ex;
    });
    // The flags are read by polling, so a promise that had settled before this line is handled
    // like one that settles later.
    Engine::WaitUntil settled([state]() { return state->resolved || state->exception != nullptr; });
    co_await settled;
    // Rethrown here and not in the callback, so the failure comes out of Resolve to whoever awaits
    // it.
    if (state->exception) std::rethrow_exception(state->exception);
    Engine::Task<> pause = PauseAfterWork();
    co_await pause;
}

} // namespace DM
