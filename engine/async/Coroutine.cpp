/*
 * Runs started coroutines, each as a stack of frames with one WaitEntry. Start registers the run
 * and steps it at once; Step resumes the top frame until it has to wait, then parks the entry in a
 * scheduler queue, and OnWaitDone steps again when the wait ends. A run that completes, fails or
 * is stopped goes through Finish, which destroys its frames and takes it out of the registry.
 * There, runs keeps it alive while byOwner holds bare pointers, so both must be updated together.
 */
#include "engine/async/Coroutine.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/async/CoroutineRun.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace Async::Detail {

namespace {

struct RunRegistry {
    std::map<std::uint64_t, std::shared_ptr<CoroutineRun>> runs;  // start order
    std::unordered_map<const void*, std::vector<CoroutineRun*>> byOwner;
    std::uint64_t nextOrder = 1;
};

// Never destroyed: frames left at exit must not outlive it.
RunRegistry& Runs() {
    static auto* registry = new RunRegistry();
    return *registry;
}

} // namespace

CoroutineHandle CoroutineRun::Start(const void* ownerKey, std::shared_ptr<const Shared> owner, const Object* context,
                                    Coroutine routine) {
    Frame frame = routine.Release();
    if (!frame) throw NullReferenceException("StartCoroutine needs a coroutine; it was given none.");
    auto run = std::make_shared<CoroutineRun>();
    run->ownerKey = ownerKey;
    run->owner = std::move(owner);
    run->context = context;
    run->stack.push_back(frame);
    // Makes the first pass of Halt leave this wait alone, since StopAll ends the run without
    // resuming it.
    run->entry.ownedByRun = true;
    run->entry.fire = &CoroutineRun::OnWaitDone;
    run->entry.context = run.get();
    RunRegistry& registry = Runs();
    run->order = registry.nextOrder++;
    registry.runs.emplace(run->order, run);
    registry.byOwner[ownerKey].push_back(run.get());
    // Runs after registration, so a first step that stops its owner's coroutines finds this run
    // too. The run may already be over when the handle is returned.
    run->Step();
    return CoroutineHandle(run);
}

bool CoroutineRun::IsRunning(const CoroutineHandle& handle) noexcept { return handle.run_ && handle.run_->running; }

void CoroutineRun::Stop(const CoroutineHandle& handle, const void* ownerKey) {
    if (handle.run_ && handle.run_->ownerKey == ownerKey) handle.run_->Stop();
}

void CoroutineRun::StopAllOf(const void* ownerKey) {
    RunRegistry& registry = Runs();
    auto found = registry.byOwner.find(ownerKey);
    if (found == registry.byOwner.end()) return;
    // Finish erases from the owner's list and may remove the list itself, so the loop works on a
    // copy whose shared pointers keep each run valid until its turn.
    std::vector<std::shared_ptr<CoroutineRun>> snapshot;
    snapshot.reserve(found->second.size());
    for (CoroutineRun* run : found->second) snapshot.push_back(run->shared_from_this());
    for (auto& run : snapshot) run->Stop();
}

void CoroutineRun::StopAll() {
    RunRegistry& registry = Runs();
    // Runs started meanwhile (by a destructor in a frame being destroyed) stop too;
    // one that is executing stops when its step returns.
    for (;;) {
        std::shared_ptr<CoroutineRun> next;
        for (auto& [order, run] : registry.runs) {
            if (!run->executing) {
                next = run;
                break;
            }
        }
        if (!next) return;
        next->Finish();
    }
}

void CoroutineRun::Stop() {
    if (!running) return;
    // A frame must not be destroyed while it is executing, so the request is just noted and Step
    // calls Finish once the frame has suspended.
    if (executing)
        stopRequested = true;
    else
        Finish();
}

void CoroutineRun::Finish() {
    if (!running) return;
    // The registry may hold the last reference, and it is given up below while members are still
    // in use.
    auto self = shared_from_this();
    // Cleared before any frame is destroyed, so a destructor in a frame that stops this run again
    // finds nothing to do.
    running = false;
    stopRequested = false;
    Unregister(entry);
    predicate = nullptr;
    // Innermost first, as an unwinding stack would.
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        frame.destroy();
    }
    RunRegistry& registry = Runs();
    auto owned = registry.byOwner.find(ownerKey);
    if (owned != registry.byOwner.end()) {
        auto& list = owned->second;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (list.empty()) registry.byOwner.erase(owned);
    }
    auto registered = registry.runs.find(order);
    if (registered != registry.runs.end()) {
        // Inside step 5 or a halt this delays the release of the run, and below of its owner,
        // until that pass ends.
        KeepUntilStepEnds(std::move(registered->second));
        registry.runs.erase(registered);
    }
    KeepUntilStepEnds(std::const_pointer_cast<Shared>(std::move(owner)));
}

void CoroutineRun::OnWaitDone(WaitEntry& entry) {
    auto self = static_cast<CoroutineRun*>(entry.context)->shared_from_this();
    self->predicate = nullptr;
    // Stored in the innermost frame, whose YieldAwaiter throws it at the co_yield when Step
    // resumes it.
    if (auto error = OutcomeError(entry)) self->stack.back().promise().resumeError = std::move(error);
    self->Step();
}

void CoroutineRun::Step() {
    using Yield = Coroutine::promise_type::Yield;
    auto self = shared_from_this();
    std::exception_ptr failure;
    executing = true;
    while (!stopRequested && !stack.empty()) {
        Frame top = stack.back();
        top.resume();
        auto& promise = top.promise();
        if (top.done()) {
            if (promise.error) {
                // The failed frame stays on the stack for Finish to destroy with those below it.
                // The coroutine that yielded it is not resumed and so cannot catch the exception.
                failure = promise.error;
                break;
            }
            stack.pop_back();
            top.destroy();
            continue;  // the coroutine that yielded it goes on at once
        }
        const Yield yielded = std::exchange(promise.yielded, Yield::None);
        if (yielded == Yield::Nested) {
            // The run takes over the nested frame and resumes it in the next round. If A yields B
            // and B yields nullptr, the stack is A, B while waiting; when B ends, A goes on in the
            // same Step.
            Frame nested = promise.nested.Release();
            if (nested)
                stack.push_back(nested);
            else
                promise.resumeError = std::make_exception_ptr(NullReferenceException("A null coroutine was yielded."));
            continue;
        }
        WaitSpec spec;
        if (yielded == Yield::Wait) {
            spec = std::move(promise.wait);
            promise.wait = WaitSpec();
        } else if (yielded == Yield::Handle) {
            CoroutineHandle awaited = std::exchange(promise.awaited, CoroutineHandle());
            spec.kind = WaitKind::Until;
            // Captures the handle by value, which keeps the awaited run's memory valid for as long
            // as the predicate may be called.
            spec.predicate = [awaited] { return !IsRunning(awaited); };
        }
        // Yield::NextFrame keeps the default spec: one frame.
        try {
            // A wait that is already settled never enters a queue: the same frame resumes at once,
            // with the outcome's error if there is one.
            if (SettleAtOnce(spec, entry)) {
                promise.resumeError = OutcomeError(entry);
                continue;
            }
        } catch (...) {
            promise.resumeError = std::current_exception();
            continue;
        }
        Prepare(spec, entry);
        // The entry keeps just a pointer to the predicate, so it must live in the run and not in
        // the local spec.
        predicate = std::move(spec.predicate);
        entry.predicate = &predicate;
        // Stamps the entry with the current frame. RunStep skips entries of its own frame, so a
        // one-frame wait begun during step 5 is not counted down in that same step.
        Register(entry);
        break;
    }
    executing = false;
    // A stop requested during the step may come after the wait was registered; Finish then
    // unregisters it again.
    if (failure || stopRequested || stack.empty()) {
        auto keepOwner = owner;  // the log's context stays valid
        Finish();
        if (failure) Debug::LogException(failure, context);
    }
}

} // namespace Async::Detail

bool CoroutineHandle::IsRunning() const noexcept { return Async::Detail::CoroutineRun::IsRunning(*this); }

} // namespace Engine
