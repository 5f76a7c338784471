#pragma once
// ReactionTree: queues the consequences of one player action on the region map
// and resolves them one after another, depth first: reactions queued while a
// reaction is being resolved (by its work or by anything that runs during it
// or its pauses) run right after it, before its next sibling.
//
// Queueing never starts a walk; Resolve (or ResolveAsPromise) does, and later
// callers join the running walk. A reaction that pauses (waitSeconds > 0)
// pauses at the end of its own work and once more in the walk, so the next
// reaction starts 2 x waitSeconds after the work ends. Clear stops a walk after
// its current reaction and empties the tree. A failed walk leaves the queued
// reactions in place and puts the walk's position back at the root, so later
// reactions are neither lost nor queued under a finished reaction.
//
// Create trees with std::make_shared.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "game/core/Reaction.h"

namespace DM {

class ReactionTree : public Engine::Shared {
public:
    using ErrorHandler = std::function<Engine::Task<>(std::exception_ptr)>;

    ReactionTree();
    ReactionTree(const ReactionTree&) = delete;
    ReactionTree& operator=(const ReactionTree&) = delete;

    // Called first by HandleException.
    Engine::Action<std::exception_ptr> onException;
    // The walk started last (null before the first).
    Engine::Task<> resolvingTask;
    // Exists only while a walk started by Resolve is being awaited.
    std::optional<Engine::CancellationTokenSource> cancellationSource;
    std::shared_ptr<BlankReaction> root;
    std::shared_ptr<Reaction> currentReaction;
    // The depth of currentReaction below the root (the root is -1).
    int32_t depth = -1;
    std::string logBuilder;

    bool isResolving() const { return resolvingTask && !resolvingTask.IsCompleted(); }

    // Queue one reaction under currentReaction (else the root). Nothing runs.
    void Add(std::function<void()> action, const Engine::String& description, Engine::Ref<Engine::Object> context,
             float waitSeconds = 0.0f);
    void Add(std::function<Engine::Task<>()> asyncFunction, const Engine::String& description,
             Engine::Ref<Engine::Object> context, float waitSeconds = 0.0f);
    void Add(PromiseReaction::PromiseFunction promiseFunction, const Engine::String& description,
             Engine::Ref<Engine::Object> context, float waitSeconds = 0.0f);
    // Any other callable: the kind follows from what it returns.
    template <class F>
        requires(std::is_invocable_v<F&> &&
                 !std::is_same_v<std::decay_t<F>, std::function<void()>> &&
                 !std::is_same_v<std::decay_t<F>, std::function<Engine::Task<>()>> &&
                 !std::is_same_v<std::decay_t<F>, PromiseReaction::PromiseFunction>)
    void Add(F work, const Engine::String& description, Engine::Ref<Engine::Object> context, float waitSeconds = 0.0f) {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_convertible_v<R, Engine::Task<>>) {
            Add(std::function<Engine::Task<>()>(std::move(work)), description, std::move(context), waitSeconds);
        } else if constexpr (std::is_convertible_v<R, std::shared_ptr<Engine::IPromise<>>>) {
            Add(PromiseReaction::PromiseFunction(std::move(work)), description, std::move(context), waitSeconds);
        } else {
            static_assert(std::is_void_v<R>, "a reaction's work returns nothing, a task or a promise");
            Add(std::function<void()>(std::move(work)), description, std::move(context), waitSeconds);
        }
    }

    // Starts a walk when none runs and the root has reactions, or joins the
    // running one. `promise` (may be null) is resolved when the walk ends well,
    // rejected when it fails and handleExceptions is false; with
    // handleExceptions a failure goes to HandleException instead of the task.
    Engine::Task<> Resolve(bool handleExceptions, std::shared_ptr<Engine::IPromise<>> promise);
    // ResolveAsPromise(HandleException).
    std::shared_ptr<Engine::IPromise<>> ResolveAsPromise();
    // The returned promise resolves when the walk ends well; on a failure
    // onError gets the walk's exception (its task is not observed).
    std::shared_ptr<Engine::IPromise<>> ResolveAsPromise(ErrorHandler onError);
    // The walk itself; cancellation is tested only between reactions.
    Engine::Task<> ResolveAllRemainingReactions(Engine::CancellationToken cancellationToken);

    // Lets a running walk finish its current reaction (pauses included), then
    // drops every queued reaction and returns to the fresh state.
    Engine::Task<> Clear();
    // Calls onException, then logs the failure at error level.
    Engine::Task<> HandleException(std::exception_ptr exception);
    // One line of the walk's log, indented by depth.
    void Log(const Engine::String& description, const Engine::Ref<Engine::Object>& context);

private:
    void Enqueue(const std::shared_ptr<Reaction>& reaction);
    std::shared_ptr<Reaction> QueueOwner() const;

    // The reactions the walk is inside, root first: they are in no queue any
    // more, and the walk climbs back through them.
    std::vector<std::shared_ptr<Reaction>> path_;
};

} // namespace DM
