#pragma once
// AsyncCallback: the game's awaitable multicast event, in arities 0 to 3
// (AsyncCallback<>, AsyncCallback<T1>, AsyncCallback<T1, T2>, AsyncCallback<T1, T2, T3>).
//
// Handlers are task-returning or synchronous delegates; a handler's identity is
// its target and operation (Engine::Delegate equality), so a delegate rebuilt
// from the same pair removes the slot added earlier. An async handler is only
// ever compared with async slots, a sync handler with sync slots.
//
// Invoke runs the handlers one at a time, newest first, each awaited before the
// next, reading the live slot list by index. Removal blanks a slot in place and
// only Invoke compacts the list, pruning the blank slots it passes, so a
// handler removed before its turn is skipped and one added during a pass waits
// for the next pass. InvokeParallel starts every handler, oldest first, then
// awaits them together; a handler that changes the list while the handlers are
// being started faults the invocation with InvalidOperationException.
//
// Failures never escape the calls: they end the returned task.
//
// The owner of an event holds it as a shared_ptr created in its constructor;
// subscribers write `onX = onX + handler` (or `onX += handler`), which also
// creates the event when the field is still empty.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Shared.h"

namespace DM {

// One slot of an event: an async handler, a sync handler, or neither (a blank
// slot). Copies share the handler, so a slot overwritten while its handler runs
// does not destroy the running handler.
template <class... Args>
class Callback {
public:
    using AsyncHandler = Engine::Delegate<Engine::Task<>(Args...)>;
    using SyncHandler = Engine::Delegate<void(Args...)>;

    Callback() = default;
    explicit Callback(AsyncHandler handler) {
        if (handler) async_ = std::make_shared<const AsyncHandler>(std::move(handler));
    }
    explicit Callback(SyncHandler handler) {
        if (handler) sync_ = std::make_shared<const SyncHandler>(std::move(handler));
    }

    // The handlers; an empty delegate where the slot has none.
    const AsyncHandler& asyncCallback() const noexcept { return async_ ? *async_ : EmptyAsync(); }
    const SyncHandler& syncCallback() const noexcept { return sync_ ? *sync_ : EmptySync(); }
    bool isRemoved() const noexcept { return !async_ && !sync_; }

    // Calls the handler: an async handler's task as it returns it (possibly
    // null), a sync handler's completion as the shared completed task. What the
    // handler throws propagates. A blank slot throws NullReferenceException.
    Engine::Task<> Invoke(Args... args) const {
        if (async_) {
            auto handler = async_;  // the slot may be overwritten during the call
            return (*handler)(args...);
        }
        if (sync_) {
            auto handler = sync_;
            (*handler)(args...);
            return Engine::CompletedTask();
        }
        throw Engine::NullReferenceException("A blank event slot was invoked.");
    }

private:
    static const AsyncHandler& EmptyAsync() noexcept {
        static const AsyncHandler empty;
        return empty;
    }
    static const SyncHandler& EmptySync() noexcept {
        static const SyncHandler empty;
        return empty;
    }

    std::shared_ptr<const AsyncHandler> async_;
    std::shared_ptr<const SyncHandler> sync_;
};

template <class... Args>
class AsyncCallback : public Engine::Shared {
    static_assert(sizeof...(Args) <= 3, "An event hands its handlers at most three arguments.");

public:
    using Slot = Callback<Args...>;
    using AsyncHandler = typename Slot::AsyncHandler;
    using SyncHandler = typename Slot::SyncHandler;

    AsyncCallback() = default;
    AsyncCallback(const AsyncCallback&) = delete;
    AsyncCallback& operator=(const AsyncCallback&) = delete;

    // The slots, oldest first. Change it through Add and Remove only: running
    // passes keep their positions in step with the changes those make.
    Engine::List<Slot> callbacks;

    // Sequential invocation: newest first, each handler awaited before the
    // next; the first failure ends the pass and the returned task.
    Engine::Task<> Invoke(Args... args);
    // Parallel invocation: every handler started, oldest first, then all awaited.
    Engine::Task<> InvokeParallel(Args... args);

    // Appends a slot (duplicates allowed). An empty delegate adds nothing.
    void Add(AsyncHandler handler) {
        if (handler) callbacks.Add(Slot(std::move(handler)));
    }
    void Add(SyncHandler handler) {
        if (handler) callbacks.Add(Slot(std::move(handler)));
    }
    // Blanks the newest slot holding an equal handler of the same kind; false
    // when there is none (always for an empty delegate).
    bool Remove(const AsyncHandler& handler) {
        return RemoveWhere([&](const Slot& slot) { return slot.asyncCallback() == handler; }, bool(handler));
    }
    bool Remove(const SyncHandler& handler) {
        return RemoveWhere([&](const Slot& slot) { return slot.syncCallback() == handler; }, bool(handler));
    }

private:
    // The position of a running sequential pass: the index of the slot it is
    // at. Every pass registers its position so that pruning by any pass (a
    // re-entrant Invoke included) shifts the positions above the pruned slot
    // down with the slots, and no pass skips or overruns a slot.
    struct Cursor {
        Cursor(AsyncCallback& event_, int32_t start) : event(event_), position(start) {
            event.cursors_.push_back(&position);
        }
        ~Cursor() {
            auto& cursors = event.cursors_;
            cursors.erase(std::find(cursors.begin(), cursors.end(), &position));
        }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        AsyncCallback& event;
        int32_t position;
    };

    template <class Match>
    bool RemoveWhere(Match match, bool handlerSet) {
        if (!handlerSet) return false;
        for (int32_t i = callbacks.Count() - 1; i >= 0; --i) {
            if (!match(callbacks[i])) continue;
            callbacks[i] = Slot();
            ++slotWrites_;  // the list's version does not count element writes
            return true;
        }
        return false;
    }

    void Prune(int32_t index) {
        callbacks.RemoveAt(index);
        for (int32_t* position : cursors_)
            if (*position > index) --*position;
    }

    static Engine::Task<> Checked(Engine::Task<> task) {
        if (!task) throw Engine::NullReferenceException("An event handler returned no task.");
        return task;
    }

    std::vector<int32_t*> cursors_;
    uint32_t slotWrites_ = 0;
};

template <class... Args>
Engine::Task<> AsyncCallback<Args...>::Invoke(Args... args) {
    Cursor cursor(*this, callbacks.Count() - 1);
    while (cursor.position >= 0) {
        if (callbacks[cursor.position].isRemoved()) {
            Prune(cursor.position);
        } else {
            Engine::Task<> handled = Checked(callbacks[cursor.position].Invoke(args...));
            co_await handled;
        }
        --cursor.position;
    }
}

template <class... Args>
Engine::Task<> AsyncCallback<Args...>::InvokeParallel(Args... args) {
    std::vector<Engine::Task<>> started;
    const uint32_t listVersion = callbacks.version();
    const uint32_t slotWrites = slotWrites_;
    // Walks the live list as an enumerator does: a change made by a handler is
    // seen at the next step, also after the last slot.
    for (int32_t i = 0;; ++i) {
        if (callbacks.version() != listVersion || slotWrites_ != slotWrites)
            throw Engine::InvalidOperationException(
                "Collection was modified; enumeration operation may not execute.");
        if (i >= callbacks.Count()) break;
        if (callbacks[i].isRemoved()) continue;
        started.push_back(Checked(callbacks[i].Invoke(args...)));
    }
    Engine::Task<> all = Engine::WhenAll(std::move(started));
    co_await all;
}

// event + handler: creates the event when it is absent, adds the handler and
// returns the event. event - handler: removes the handler from a present
// event and returns the first operand as it was given.
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>> operator+(std::shared_ptr<AsyncCallback<Args...>> event,
                                                  typename AsyncCallback<Args...>::AsyncHandler handler) {
    if (!event) event = std::make_shared<AsyncCallback<Args...>>();
    event->Add(std::move(handler));
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>> operator+(std::shared_ptr<AsyncCallback<Args...>> event,
                                                  typename AsyncCallback<Args...>::SyncHandler handler) {
    if (!event) event = std::make_shared<AsyncCallback<Args...>>();
    event->Add(std::move(handler));
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>> operator-(std::shared_ptr<AsyncCallback<Args...>> event,
                                                  const typename AsyncCallback<Args...>::AsyncHandler& handler) {
    if (event) event->Remove(handler);
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>> operator-(std::shared_ptr<AsyncCallback<Args...>> event,
                                                  const typename AsyncCallback<Args...>::SyncHandler& handler) {
    if (event) event->Remove(handler);
    return event;
}

// `field += handler` is `field = field + handler`; `-=` likewise.
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>>& operator+=(std::shared_ptr<AsyncCallback<Args...>>& event,
                                                    typename AsyncCallback<Args...>::AsyncHandler handler) {
    event = std::move(event) + std::move(handler);
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>>& operator+=(std::shared_ptr<AsyncCallback<Args...>>& event,
                                                    typename AsyncCallback<Args...>::SyncHandler handler) {
    event = std::move(event) + std::move(handler);
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>>& operator-=(std::shared_ptr<AsyncCallback<Args...>>& event,
                                                    const typename AsyncCallback<Args...>::AsyncHandler& handler) {
    event = event - handler;
    return event;
}
template <class... Args>
std::shared_ptr<AsyncCallback<Args...>>& operator-=(std::shared_ptr<AsyncCallback<Args...>>& event,
                                                    const typename AsyncCallback<Args...>::SyncHandler& handler) {
    event = event - handler;
    return event;
}

} // namespace DM
