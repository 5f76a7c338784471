/*
 * Describes waits for frames, time or a predicate in one common form, and settles and reports
 * them. SettleAtOnce answers for a wait that is already over, Prepare copies a spec into an entry
 * and stamps its start time, and ThrowOutcome turns the recorded outcome into an exception or a
 * normal return. The public wait types only check their arguments and fill the shared Wait base.
 */
#include "engine/async/Waits.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

namespace Engine {

namespace Async::Detail {

// True means the wait is over and entry.outcome says how; on false the outcome is left untouched.
// Cancellation is tested first, so it wins over a condition that already holds, and the predicate
// is then not called. An exception from the predicate passes straight to the caller.
bool SettleAtOnce(const WaitSpec& spec, WaitEntry& entry) {
    entry.error = nullptr;
    if (spec.token.IsCancellationRequested()) {
        entry.outcome = WaitOutcome::Canceled;
        return true;
    }
    switch (spec.kind) {
    case WaitKind::Frames:
        // A count of 0 is done at once, while 1 or more has to wait.
        if (spec.frames > 0) return false;
        break;
    case WaitKind::Until:
        if (!spec.predicate()) return false;
        break;
    case WaitKind::While:
        if (spec.predicate()) return false;
        break;
    // Timed waits are not settled here, even for zero seconds.
    default:
        return false;
    }
    entry.outcome = WaitOutcome::Done;
    return true;
}

void Prepare(const WaitSpec& spec, WaitEntry& entry) {
    entry.kind = spec.kind;
    entry.framesLeft = spec.frames;
    // Negative times count as zero: -2 seconds gives a duration of 0.
    entry.duration = std::max(0.0, spec.seconds);
    // The start is read from the clock that matches the kind, since scaled and real time drift
    // apart whenever the time scale is not 1.
    entry.start = spec.kind == WaitKind::RealtimeSeconds ? Time::realtimeSinceStartupAsDouble() : Time::timeAsDouble();
    entry.token = spec.token;
    entry.predicate = nullptr;
}

// Outcomes without a case of their own, Done among them, give null, which ThrowOutcome treats as
// success.
std::exception_ptr OutcomeError(const WaitEntry& entry) {
    switch (entry.outcome) {
    case WaitOutcome::Canceled:
        return std::make_exception_ptr(TaskCanceledException());
    case WaitOutcome::Halted:
        return std::make_exception_ptr(PlayHaltedException());
    case WaitOutcome::Faulted:
        return entry.error;
    default:
        return nullptr;
    }
}

void ThrowOutcome(const WaitEntry& entry) {
    if (auto error = OutcomeError(entry)) std::rethrow_exception(error);
}

Wait::Wait(WaitKind kind, std::int32_t frames, double seconds, std::function<bool()> predicate,
           CancellationToken token) {
    this->kind = kind;
    this->frames = frames;
    this->seconds = seconds;
    this->predicate = std::move(predicate);
    this->token = std::move(token);
}

} // namespace Async::Detail

using Async::Detail::WaitKind;

namespace {

// NaN is refused here because the clamp in Prepare would quietly turn it into 0. Negative and
// infinite values pass.
double CheckedSeconds(float seconds, const char* what) {
    if (std::isnan(seconds)) throw ArgumentOutOfRangeException(String(what) + " needs a number of seconds, not NaN.");
    return static_cast<double>(seconds);
}

// An empty function would otherwise throw std::bad_function_call only when first called, far from
// the code that passed it.
std::function<bool()> CheckedPredicate(std::function<bool()> predicate, const char* what) {
    if (!predicate) throw ArgumentNullException(String(what) + " needs a predicate.");
    return predicate;
}

} // namespace

// One is the smallest count that SettleAtOnce does not finish at once, so only a cancelled token
// ends this wait there.
NextFrame::NextFrame(CancellationToken token) : Wait(WaitKind::Frames, 1, 0.0, nullptr, std::move(token)) {}

WaitForFrames::WaitForFrames(std::int32_t frames, CancellationToken token)
    : Wait(WaitKind::Frames, frames, 0.0, nullptr, std::move(token)) {
    if (frames < 0) throw ArgumentOutOfRangeException("WaitForFrames needs a count of 0 or more frames.");
}

WaitForSeconds::WaitForSeconds(float seconds, CancellationToken token)
    : Wait(WaitKind::ScaledSeconds, 0, CheckedSeconds(seconds, "WaitForSeconds"), nullptr, std::move(token)) {}

WaitForSecondsRealtime::WaitForSecondsRealtime(float seconds, CancellationToken token)
    : Wait(WaitKind::RealtimeSeconds, 0, CheckedSeconds(seconds, "WaitForSecondsRealtime"), nullptr,
           std::move(token)) {}

// The check runs while the base's arguments are evaluated, so a missing predicate throws before
// the Wait is built.
WaitUntil::WaitUntil(std::function<bool()> predicate, CancellationToken token)
    : Wait(WaitKind::Until, 0, 0.0, CheckedPredicate(std::move(predicate), "WaitUntil"), std::move(token)) {}

WaitWhile::WaitWhile(std::function<bool()> predicate, CancellationToken token)
    : Wait(WaitKind::While, 0, 0.0, CheckedPredicate(std::move(predicate), "WaitWhile"), std::move(token)) {}

} // namespace Engine
