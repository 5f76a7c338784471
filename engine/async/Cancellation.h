#pragma once
// Cancellation as the runtime has it: a source that cancels, tokens that
// observe it. Copies of a source or a token refer to the same source, as
// references do.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Async::Detail {
struct CancellationState;
}

// Undoes one Register. Empty when the callback ran at once or the token can
// never be cancelled.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() noexcept = default;

    // Removes the callback if it has not run; true when it was removed.
    bool Unregister() noexcept;
    void Dispose() noexcept { Unregister(); }

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Async::Detail::CancellationState> state, std::uint64_t id) noexcept
        : state_(std::move(state)), id_(id) {}

    std::weak_ptr<Async::Detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // The token that is never cancelled (CancellationToken.None).
    CancellationToken() noexcept = default;
    static CancellationToken None() noexcept { return {}; }

    bool IsCancellationRequested() const noexcept;
    bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the source is cancelled (at once, inside this call,
    // when it already is).
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Async::Detail::CancellationState> state) noexcept
        : state_(std::move(state)) {}

    std::shared_ptr<Async::Detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();

    // Throws ObjectDisposedException after Dispose.
    CancellationToken Token() const;
    bool IsCancellationRequested() const noexcept;

    // Requests cancellation and runs the registered callbacks inside the call,
    // the most recently registered first. Every callback runs; the first failure
    // is rethrown afterwards. A second Cancel does nothing. Throws
    // ObjectDisposedException after Dispose.
    void Cancel();
    // Releases the callbacks; the source can no longer be cancelled. Tokens
    // already handed out keep reporting the state at the time of disposal.
    void Dispose() noexcept;

private:
    std::shared_ptr<Async::Detail::CancellationState> state_;
};

} // namespace Engine
