#pragma once
// Waits resumed by the player loop (step 5), awaitable from a Task coroutine
// and yieldable from an engine Coroutine:
//     co_await Engine::NextFrame();                    // in a Task coroutine
//     co_yield Engine::WaitForSeconds(0.25f);          // in a Coroutine
// A wait counts from the moment it is awaited or yielded and resumes at step 5
// of a later frame, never of the frame it began in. Seconds waits end at the
// first such step at which the elapsed time >= duration - 1e-5 s (a negative
// duration counts as 0). Predicate waits test at once, then once a frame.
// A wait given a token ends, when the token is cancelled, at the next step 5
// with TaskCanceledException (at once when it already is). A wait still
// pending when play stops throws PlayHaltedException into its awaiter.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/async/Cancellation.h"

namespace Engine {

namespace Async::Detail {

enum class WaitKind : std::uint8_t { Frames, ScaledSeconds, RealtimeSeconds, Until, While, Cursor };
enum class WaitOutcome : std::uint8_t { Pending, Done, Canceled, Halted, Faulted };

// What to wait for; the public wait types are this with a constructor.
struct WaitSpec {
    WaitKind kind = WaitKind::Frames;
    std::int32_t frames = 1;
    double seconds = 0.0;
    std::function<bool()> predicate;
    CancellationToken token;
};

// A registered wait, linked into one of the scheduler's queues. It lives in
// the awaiting frame (or in a running engine coroutine) and unlinks itself when
// destroyed, so a torn-down waiter is never resumed.
struct WaitEntry {
    WaitEntry() noexcept = default;
    WaitEntry(const WaitEntry&) = delete;
    WaitEntry& operator=(const WaitEntry&) = delete;
    ~WaitEntry();

    bool linked() const noexcept { return queue >= 0; }

    // Queue links and order.
    WaitEntry* prev = nullptr;
    WaitEntry* next = nullptr;
    int queue = -1;
    std::uint64_t sequence = 0;
    // The frame in which it was registered: it is due in a later one.
    std::int32_t frameStamp = 0;
    double timeStamp = 0.0;

    WaitKind kind = WaitKind::Frames;
    std::int32_t framesLeft = 0;
    double start = 0.0;
    double duration = 0.0;
    const std::function<bool()>* predicate = nullptr;
    CancellationToken token;
    // Entries of engine coroutines are stopped with their coroutine, not halted.
    bool ownedByRun = false;

    WaitOutcome outcome = WaitOutcome::Pending;
    std::exception_ptr error;

    // Run when the wait ends (after unlinking): resumes `resume`, else calls `fire`.
    std::coroutine_handle<> resume;
    void (*fire)(WaitEntry& entry) = nullptr;
    void* context = nullptr;
};

// Links the entry into its queue, stamped with the current frame and time.
void Register(WaitEntry& entry);
void Unregister(WaitEntry& entry) noexcept;

// Frames 0, an already cancelled token or a predicate that already decides:
// the wait is over before it begins. Sets entry.outcome (and error) and
// returns true in that case.
bool SettleAtOnce(const WaitSpec& spec, WaitEntry& entry);
// Fills the entry's timing from the wait description (predicate excluded).
void Prepare(const WaitSpec& spec, WaitEntry& entry);
// What the outcome means to the awaiter: null when the wait simply ended.
std::exception_ptr OutcomeError(const WaitEntry& entry);
void ThrowOutcome(const WaitEntry& entry);

class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitSpec spec) noexcept : spec_(std::move(spec)) {}
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;

    bool await_ready() { return SettleAtOnce(spec_, entry_); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        Prepare(spec_, entry_);
        entry_.predicate = &spec_.predicate;
        entry_.resume = awaiting;
        Register(entry_);
    }
    void await_resume() const { ThrowOutcome(entry_); }

private:
    WaitSpec spec_;
    WaitEntry entry_;
};

// The public waits derive from this: copyable descriptions, awaitable.
class Wait : public WaitSpec {
public:
    WaitAwaiter operator co_await() const& { return WaitAwaiter(*this); }
    WaitAwaiter operator co_await() && { return WaitAwaiter(std::move(*this)); }

protected:
    Wait(WaitKind kind, std::int32_t frames, double seconds, std::function<bool()> predicate,
         CancellationToken token);
};

} // namespace Async::Detail

// The next frame's step 5.
class NextFrame : public Async::Detail::Wait {
public:
    explicit NextFrame(CancellationToken token = {});
};

// The step 5 of the frame `frames` frames later (0: no wait at all).
class WaitForFrames : public Async::Detail::Wait {
public:
    // Throws ArgumentOutOfRangeException for a negative count.
    explicit WaitForFrames(std::int32_t frames, CancellationToken token = {});
};

// Seconds of scaled game time: a time scale of 0 holds it.
class WaitForSeconds : public Async::Detail::Wait {
public:
    // Throws ArgumentOutOfRangeException for NaN.
    explicit WaitForSeconds(float seconds, CancellationToken token = {});
};

// Seconds of real time, which the time scale does not affect.
class WaitForSecondsRealtime : public Async::Detail::Wait {
public:
    explicit WaitForSecondsRealtime(float seconds, CancellationToken token = {});
};

// Until the predicate returns true: tested at once, then at each step 5. A
// predicate that throws ends the wait with that exception.
class WaitUntil : public Async::Detail::Wait {
public:
    explicit WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
};

// While the predicate returns true (tested as WaitUntil's).
class WaitWhile : public Async::Detail::Wait {
public:
    explicit WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
};

} // namespace Engine
