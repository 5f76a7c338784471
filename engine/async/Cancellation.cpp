/*
 * Lets a source tell its tokens that work should stop. Source and tokens own one shared
 * CancellationState, while a registration holds it weakly and finds its callback by id. Register
 * adds to the list, Cancel drains it, and Unregister or Dispose takes callbacks out unrun. Nothing
 * here locks, so calls on one state must not overlap across threads.
 */
#include "engine/async/Cancellation.h"

#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace Async::Detail {

struct CancellationState {
    struct Callback {
        std::uint64_t id;
        std::function<void()> fn;
    };
    bool requested = false;
    bool disposed = false;
    std::uint64_t nextId = 1;
    std::vector<Callback> callbacks;
};

} // namespace Async::Detail

using Async::Detail::CancellationState;

bool CancellationTokenRegistration::Unregister() noexcept {
    auto state = state_.lock();
    state_.reset();
    if (!state) return false;
    auto& callbacks = state->callbacks;
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
        if (it->id == id_) {
            callbacks.erase(it);
            return true;
        }
    }
    // The callback was already taken out, by Cancel to run it or by Dispose.
    return false;
}

bool CancellationToken::IsCancellationRequested() const noexcept { return state_ && state_->requested; }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback) throw ArgumentNullException("Register needs a callback.");
    // Tested before requested, so after Dispose a callback is dropped unrun even if the source had
    // been cancelled.
    if (!state_ || state_->disposed) return {};
    if (state_->requested) {
        callback();
        return {};
    }
    const std::uint64_t id = state_->nextId++;
    state_->callbacks.push_back({id, std::move(callback)});
    return CancellationTokenRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<CancellationState>()) {}

CancellationToken CancellationTokenSource::Token() const {
    if (state_->disposed) throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    return CancellationToken(state_);
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept { return state_->requested; }

void CancellationTokenSource::Cancel() {
    if (state_->disposed) throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    if (state_->requested) return;
    // Set before the callbacks run: one that calls Cancel again returns at once, and one that
    // calls Register has its new callback run there instead of joining the list.
    state_->requested = true;
    // Keep the state for the whole pass: a callback may drop the last source.
    auto state = state_;
    std::exception_ptr first;
    while (!state->callbacks.empty()) {
        // Moved out and popped before the call, because the callback may change the list. With A,
        // B and C registered, C runs first; if it unregisters A, just B is left for the next
        // round.
        auto fn = std::move(state->callbacks.back().fn);
        state->callbacks.pop_back();
        try {
            fn();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void CancellationTokenSource::Dispose() noexcept {
    state_->disposed = true;
    state_->callbacks.clear();
}

} // namespace Engine
