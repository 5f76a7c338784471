/*
 * Keeps the outcome of a task together with a doubly linked list of its waiters, and wakes them
 * when the task ends. Finishing stores the outcome first, then pops waiters from the front one by
 * one, resuming coroutines and calling callbacks. A coroutine that finishes under a ResumeChain
 * loop may leave its last waiter in g_next for that loop to resume, so chained tasks need not nest
 * on the stack. FireAndForget joins the same list with a heap node whose callback logs a failure.
 */
#include "engine/async/Task.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace Async::Detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

TaskStateBase::~TaskStateBase() {
    // Only self-owning callbacks can remain: an awaiting coroutine holds the state.
    while (TaskNode* node = PopFront()) {
        // Null tells the callback that no outcome will come, so it can still free its node.
        if (node->callback) node->callback(node, nullptr);
    }
}

void TaskStateBase::Attach(TaskNode* node) noexcept {
    node->prev = tail_;
    node->next = nullptr;
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    node->linked = true;
}

// Does nothing for a node already taken out. PopFront clears linked through here, which keeps an
// awaiter's destructor from unlinking its node a second time.
void TaskStateBase::Detach(TaskNode* node) noexcept {
    if (!node->linked) return;
    if (node->prev)
        node->prev->next = node->next;
    else
        head_ = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail_ = node->prev;
    node->prev = node->next = nullptr;
    node->linked = false;
}

TaskNode* TaskStateBase::PopFront() noexcept {
    TaskNode* node = head_;
    if (node) Detach(node);
    return node;
}

std::exception_ptr TaskStateBase::CancellationError(std::exception_ptr given) {
    return given ? given : std::make_exception_ptr(TaskCanceledException());
}

void TaskStateBase::SetOutcome(TaskStatus status, std::exception_ptr error) noexcept {
    if (status == TaskStatus::Canceled) {
        try {
            error = CancellationError(std::move(error));
        } catch (...) {
            // Building the exception can itself fail, and noexcept leaves no way to report that.
            // The caught exception becomes the error instead, so a cancelled task still has
            // something to rethrow.
            error = std::current_exception();
        }
    }
    status_ = status;
    error_ = std::move(error);
}

namespace {

// The frame the innermost ResumeChain loop is resuming, and the waiter that
// frame handed to the loop as it finished.
const void* g_resuming = nullptr;
std::coroutine_handle<> g_next;

} // namespace

// If A is awaited by B and B by C, resuming A puts B in g_next, resuming B puts C there, and each
// returns here before the next starts. The exchange empties the slot, so a frame that hands on
// nothing ends the loop. Calls can nest, so the outer frame's address is put back at the end for
// the outer loop's own handover test.
void ResumeChain(std::coroutine_handle<> frame) noexcept {
    const void* outer = g_resuming;
    while (frame) {
        g_resuming = frame.address();
        frame.resume();
        frame = std::exchange(g_next, nullptr);
    }
    g_resuming = outer;
}

void TaskStateBase::Finish(TaskStatus status, std::exception_ptr error) {
    if (IsCompleted()) throw InvalidOperationException("The task has already completed.");
    SetOutcome(status, std::move(error));
    // Waiters added meanwhile see a finished task and do not suspend; waiters
    // removed meanwhile (a frame torn down) are simply gone from the list.
    while (TaskNode* node = PopFront()) {
        // The node is already unlinked here, because resuming may destroy the frame that holds it
        // and a callback may delete it. The loop therefore reads head_ again on each turn and
        // never follows node->next afterwards.
        if (node->handle) {
            if (!TearingDown()) ResumeChain(node->handle);
        } else {
            node->callback(node, this);
        }
    }
}

void TaskStateBase::FinishFromFrame(TaskStatus status, std::exception_ptr error, const void* frame) noexcept {
    SetOutcome(status, std::move(error));
    while (TaskNode* node = PopFront()) {
        if (node->handle) {
            if (TearingDown()) continue;
            // The slot holds one waiter, so only the last may use it, and only if the loop resumed
            // this very frame. With waiters W1 and W2, W1 is resumed by a nested ResumeChain while
            // W2 is still head_; then W2 finds the list empty and goes to g_next. The frame is
            // already destroyed, so its address is only compared.
            if (!head_ && frame == g_resuming) {
                // Resumed as soon as the finishing frame returns to the loop.
                g_next = node->handle;
                return;
            }
            ResumeChain(node->handle);
        } else {
            node->callback(node, this);
        }
    }
}

void TaskStateBase::ThrowIfFailed() const {
    switch (status_) {
    case TaskStatus::RanToCompletion:
        return;
    case TaskStatus::Faulted:
    case TaskStatus::Canceled:
        std::rethrow_exception(error_);
    case TaskStatus::WaitingForActivation:
        break;
    }
    throw InvalidOperationException("The task has not completed.");
}

} // namespace Async::Detail

Task<> CompletedTask() {
    static const Task<> completed = [] {
        auto state = std::make_shared<Async::Detail::TaskStateBase>();
        state->Finish(TaskStatus::RanToCompletion, nullptr);
        return Task<>(std::move(state));
    }();
    return completed;
}

namespace {

// Tests for the halt itself, not its base class: other cancellations reach the second handler and
// are logged.
bool ShouldLog(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const PlayHaltedException&) {
        return false;
    } catch (...) {
        return true;
    }
}

void LogUnobserved(const Async::Detail::TaskStateBase& state) {
    if (state.status() == TaskStatus::RanToCompletion) return;
    if (ShouldLog(state.error())) Debug::LogException(state.error(), nullptr);
}

void OnForgottenTaskDone(Async::Detail::TaskNode* node, Async::Detail::TaskStateBase* finished) {
    delete node;
    if (finished) LogUnobserved(*finished);
}

} // namespace

void FireAndForget(const Task<>& task) {
    if (!task) throw ArgumentNullException("FireAndForget needs a task.");
    const auto& state = task.state();
    // A finished state wakes no more waiters. A node attached now would be called only by the
    // destructor, with null, and the failure would go unlogged.
    if (state->IsCompleted()) {
        LogUnobserved(*state);
        return;
    }
    auto* node = new Async::Detail::TaskNode();
    // The handle stays null, which is how the finishing loops know to use the callback.
    node->callback = &OnForgottenTaskDone;
    state->Attach(node);
}

} // namespace Engine
