#pragma once
// Reactions: the work items of a ReactionTree. Each has a description (its log
// line), an engine object to name in the log, an optional pause after its work
// and a queue of the reactions added while it was being resolved.
//
// `parent` is held weakly: a queued reaction is owned by its parent's queue,
// and the tree keeps the reactions the walk is inside alive, so dropping a
// tree (or one of its queues) frees everything under it.
#include <deque>
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/promise/Promise.h"

namespace DM {

class Reaction : public Engine::Shared {
public:
    using Queue = std::deque<std::shared_ptr<Reaction>>;

    Reaction(const std::shared_ptr<Reaction>& parent, Engine::String description, Engine::Ref<Engine::Object> context,
             float waitSeconds);
    Reaction(const Reaction&) = delete;
    Reaction& operator=(const Reaction&) = delete;
    ~Reaction() override = default;

    std::shared_ptr<Reaction> parent() const { return parent_.lock(); }
    void parent(const std::shared_ptr<Reaction>& value) { parent_ = value; }
    Queue& reactions() noexcept { return reactions_; }
    const Queue& reactions() const noexcept { return reactions_; }
    void reactions(Queue value) { reactions_ = std::move(value); }
    const Engine::String& description() const noexcept { return description_; }
    void description(Engine::String value) { description_ = std::move(value); }
    const Engine::Ref<Engine::Object>& context() const noexcept { return context_; }
    void context(Engine::Ref<Engine::Object> value) { context_ = std::move(value); }
    float waitSeconds() const noexcept { return waitSeconds_; }
    void waitSeconds(float value) noexcept { waitSeconds_ = value; }

    // Runs the work, then (where the kind pauses) waits waitSeconds of scaled time.
    virtual Engine::Task<> Resolve() = 0;

protected:
    // The pause at the end of a reaction's own work.
    Engine::Task<> PauseAfterWork();

private:
    std::weak_ptr<Reaction> parent_;
    Queue reactions_;
    Engine::String description_;
    Engine::Ref<Engine::Object> context_;
    float waitSeconds_ = 0.0f;
};

// The root of a tree: no work and no pause.
class BlankReaction : public Reaction {
public:
    BlankReaction();
    Engine::Task<> Resolve() override;
};

class SynchronousReaction : public Reaction {
public:
    SynchronousReaction(std::function<void()> action, const std::shared_ptr<Reaction>& parent,
                        Engine::String description, Engine::Ref<Engine::Object> context, float waitSeconds);
    std::function<void()> action;
    Engine::Task<> Resolve() override;
};

class AsynchronousReaction : public Reaction {
public:
    AsynchronousReaction(std::function<Engine::Task<>()> asyncFunction, const std::shared_ptr<Reaction>& parent,
                         Engine::String description, Engine::Ref<Engine::Object> context, float waitSeconds);
    std::function<Engine::Task<>()> asyncFunction;
    Engine::Task<> Resolve() override;
};

class PromiseReaction : public Reaction {
public:
    using PromiseFunction = std::function<std::shared_ptr<Engine::IPromise<>>()>;
    PromiseReaction(PromiseFunction promiseFunction, const std::shared_ptr<Reaction>& parent,
                    Engine::String description, Engine::Ref<Engine::Object> context, float waitSeconds);
    PromiseFunction promiseFunction;
    // Waits (once a frame) until the promise resolves or is rejected; a
    // rejection fails with the rejection's own exception object.
    Engine::Task<> Resolve() override;
};

} // namespace DM
