/*
 * Queues reactions under the one being resolved and walks them with a single shared task. Add
 * appends to the queue of currentReaction, and the walk moves currentReaction down and up the
 * tree, which is how work that calls Add gets its reactions nested below itself. Resolve starts
 * the walk, keeps it in resolvingTask and awaits it; callers that arrive meanwhile await the same
 * task. Clear stops the walk through cancellationSource, waits for it and then resets the shared
 * state.
 */
#include "game/core/ReactionTree.h"

#include "engine/async/Scheduler.h"
#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

namespace {
constexpr const char* kIndent = "  ";
constexpr const char* kPrefix = "> ";
constexpr const char* kSuffix = "";

// The type behind an exception_ptr can be tested by rethrowing it and seeing which handler takes
// it.
bool IsPlayHalt(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::PlayHaltedException&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

ReactionTree::ReactionTree() : root(std::make_shared<BlankReaction>()) {}

// Outside a walk currentReaction is normally null, so new reactions go to the root; during one
// they go under the reaction at work.
std::shared_ptr<Reaction> ReactionTree::QueueOwner() const {
    if (currentReaction) return currentReaction;
    return root;
}

void ReactionTree::Enqueue(const std::shared_ptr<Reaction>& reaction) {
    // The weak parent link can be followed here because the tree itself holds both possible
    // owners, root and currentReaction.
    reaction->parent()->reactions().push_back(reaction);
}

void ReactionTree::Add(std::function<void()> action, const Engine::String& description,
                       Engine::Ref<Engine::Object> context, float waitSeconds) {
    Enqueue(std::make_shared<SynchronousReaction>(std::move(action), QueueOwner(), description, std::move(context),
                                                  waitSeconds));
}

void ReactionTree::Add(std::function<Engine::Task<>()> asyncFunction, const Engine::String& description,
                       Engine::Ref<Engine::Object> context, float waitSeconds) {
    Enqueue(std::make_shared<AsynchronousReaction>(std::move(asyncFunction), QueueOwner(), description,
                                                   std::move(context), waitSeconds));
}

void ReactionTree::Add(PromiseReaction::PromiseFunction promiseFunction, const Engine::String& description,
                       Engine::Ref<Engine::Object> context, float waitSeconds) {
    Enqueue(std::make_shared<PromiseReaction>(std::move(promiseFunction), QueueOwner(), description,
                                              std::move(context), waitSeconds));
}

// Example: the root holds A and B, and A adds C while it runs. A is taken at depth 0 and C at
// depth 1; the climb then passes C and A, going back to depth -1, and stops at the root because B
// still waits. After B, the climb goes past the root, whose parent is null, and the walk ends.
Engine::Task<> ReactionTree::ResolveAllRemainingReactions(Engine::CancellationToken cancellationToken) {
    currentReaction = root;
    depth = -1;
    path_.assign(1, root);
    std::exception_ptr failure;
    try {
        while (currentReaction && !cancellationToken.IsCancellationRequested()) {
            if (!currentReaction->reactions().empty()) {
                ++depth;
                std::shared_ptr<Reaction> next = currentReaction->reactions().front();
                // Removed before it runs, so a reaction that fails is not run again by the next
                // walk.
                currentReaction->reactions().pop_front();
                currentReaction = next;
                // Once out of its queue, an ancestor would be freed as soon as currentReaction
                // moved on to a child; path_ keeps it alive so that parent() still finds it.
                path_.push_back(next);
                Log(next->description(), next->context());
                Engine::Task<> work = next->Resolve();
                if (!work) throw Engine::NullReferenceException("A reaction returned no task.");
                co_await work;
                if (next->waitSeconds() > 0.0f) {
                    Engine::WaitForSeconds pause(next->waitSeconds());
                    co_await pause;
                }
            }
            // Climbs to the nearest ancestor with something queued. A reaction that has just
            // gained children stops the loop at once, so they run before its siblings.
            while (currentReaction && currentReaction->reactions().empty()) {
                --depth;
                currentReaction = currentReaction->parent();
                if (!path_.empty()) path_.pop_back();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Back to the root, so reactions queued from now on are reached by the next walk.
        currentReaction = nullptr;
        depth = -1;
        path_.clear();
        std::rethrow_exception(failure);
    }
    // Climbing above the root ends at the root's own depth, not below it.
    if (!currentReaction) depth = -1;
    path_.clear();
}

Engine::Task<> ReactionTree::Resolve(bool handleExceptions, std::shared_ptr<Engine::IPromise<>> promise) {
    if (!isResolving()) {
        if (root->reactions().empty()) {
            if (promise) promise->Resolve();
            co_return;
        }
        // A source that was cancelled stays cancelled, so a new walk needs a new one.
        cancellationSource.emplace();
        Engine::CancellationToken token = cancellationSource->Token();
        resolvingTask = ResolveAllRemainingReactions(token);
    }
    // The local copy stays with this walk even if Clear or a later walk replaces resolvingTask
    // while this call is suspended.
    Engine::Task<> walk = resolvingTask;
    std::exception_ptr failure;
    try {
        co_await walk;
    } catch (...) {
        // Carried out of the handler because C++ does not allow co_await inside a catch block.
        failure = std::current_exception();
    }
    // Stopping play is not a failure of the walk.
    if (failure && IsPlayHalt(failure)) std::rethrow_exception(failure);
    if (failure) {
        if (handleExceptions) {
            Engine::Task<> handled = HandleException(failure);
            try {
                co_await handled;
            } catch (...) {
                failure = std::current_exception();
                // The handler itself failed. Its exception replaces the walk's, and clearing the
                // flag keeps the next line from dropping it.
                handleExceptions = false;
            }
            // A handled failure is forgotten, so the end of this method resolves the promise as it
            // does after a clean walk.
            if (handleExceptions) failure = nullptr;
        } else if (promise) {
            promise->Reject(failure);
        }
    }
    // Clear and callers that joined the walk share this source, so it may already be gone when
    // this call resumes.
    if (cancellationSource) {
        cancellationSource->Dispose();
        cancellationSource.reset();
    }
    if (failure) std::rethrow_exception(failure);
    // Comes after the source is released, so a callback that starts another walk gets a source of
    // its own which this call no longer touches.
    if (promise) promise->Resolve();
}

std::shared_ptr<Engine::IPromise<>> ReactionTree::ResolveAsPromise() {
    // The handler holds the tree through self, so the tree outlives its other owners until the
    // handler is released.
    auto self = Engine::SharedFrom(this);
    return ResolveAsPromise([self](std::exception_ptr exception) { return self->HandleException(exception); });
}

std::shared_ptr<Engine::IPromise<>> ReactionTree::ResolveAsPromise(ErrorHandler onError) {
    if (!onError) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'onError')");
    auto promise = std::make_shared<Engine::IPromise<>>();
    // With false, a failed walk rejects the promise, and that rejection is what reaches onError;
    // with true it would stop in HandleException. An empty root resolves the promise before Catch
    // is attached.
    Engine::Discard(Resolve(false, promise));
    return promise->Catch([onError = std::move(onError)](std::exception_ptr exception) {
        Engine::Discard(onError(exception));
    });
}

Engine::Task<> ReactionTree::Clear() {
    if (isResolving() && cancellationSource) {
        // This just raises the flag; the walk sees it when its loop comes round again.
        cancellationSource->Cancel();
        if (resolvingTask) {
            Engine::Task<> walk = resolvingTask;
            // The walk still uses currentReaction and path_ until it ends, so the reset below has
            // to wait. A reaction must not await Clear in its own work, as the walk would then be
            // waiting for itself.
            co_await walk;
        }
    }
    if (cancellationSource) {
        cancellationSource->Dispose();
        cancellationSource.reset();
    }
    currentReaction = nullptr;
    // Replacing the root releases the old one together with all that was queued under it.
    root = std::make_shared<BlankReaction>();
    path_.clear();
    resolvingTask = Engine::Task<>();
    depth = -1;
}

Engine::Task<> ReactionTree::HandleException(std::exception_ptr exception) {
    if (onException) onException(exception);
    // A failed walk clears currentReaction before its exception gets out, so a failure passed on
    // by Resolve is logged by the next branch unless another walk has begun.
    if (isResolving() && currentReaction) {
        Engine::Debug::LogError(Engine::Format("The reaction \"{0}\" failed: {1}",
                                               Engine::FormatArg(currentReaction->description()),
                                               Engine::FormatArg(Engine::DescribeException(exception))));
    } else if (exception) {
        Engine::Debug::LogException(exception);
    } else {
        Engine::Debug::LogError("A reaction failed without an exception.");
    }
    co_return;
}

void ReactionTree::Log(const Engine::String& description, const Engine::Ref<Engine::Object>& context) {
    logBuilder.clear();
    // Depth 0 and the root's -1 give no indent; depth 2 gives four spaces before the prefix.
    for (int32_t i = 0; i < depth; ++i) logBuilder += kIndent;
    logBuilder += kPrefix;
    if (!description.IsNull()) logBuilder += description.str();
    logBuilder += kSuffix;
    Engine::Debug::Log(Engine::String(logBuilder), context.get());
}

} // namespace DM
