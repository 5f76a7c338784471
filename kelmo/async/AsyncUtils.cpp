/*
 * Wraps the engine's real-time and next-frame waits so that callers see one halt exception, and
 * separates halts from real errors. The seconds and frame waits translate PlayHaltedException and
 * run HaltCheck after resuming, while WaitUntil polls through WaitOneFrame. HandleException drops
 * halts and logs the rest.
 */
#include "kelmo/async/AsyncUtils.h"

#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"

namespace Kelmo {

using namespace Engine;

void AsyncUtils::HaltCheck(const Ref<Behaviour>& owner) {
    if (!Application::isPlaying()) throw AsyncHaltedException();
    // A destroyed owner reads as null and lets the wait complete.
    if (owner && !owner->isActiveAndEnabled()) throw AsyncHaltedException();
}

Task<> AsyncUtils::WaitForSeconds(float seconds, Ref<Behaviour> owner) {
    if (std::isnan(seconds) || seconds < 0.0f)
        throw ArgumentOutOfRangeException("AsyncUtils.WaitForSeconds: the duration must be a number of 0 or more.");
    // A duration of 0.0004 seconds becomes 0.4 and rounds to 0 milliseconds.
    const int32_t milliseconds = Mathf::RoundToInt(seconds * 1000.0f);
    // The input is known not to be negative, so a negative count means the conversion overflowed;
    // int32 holds about 24.8 days of milliseconds.
    if (milliseconds < 0)
        throw ArgumentOutOfRangeException("AsyncUtils.WaitForSeconds: the duration is too long.");
    bool halted = false;
    try {
        WaitForSecondsRealtime wait(static_cast<float>(static_cast<double>(milliseconds) / 1000.0));
        co_await wait;
    } catch (const PlayHaltedException&) {
        halted = true;
    }
    if (halted) throw AsyncHaltedException();
    // The owner is tested only after the full wait, so one disabled and enabled again in the
    // meantime does not halt it.
    HaltCheck(owner);
}

Task<> AsyncUtils::WaitOneFrame(Ref<Behaviour> owner) {
    bool halted = false;
    try {
        NextFrame wait;
        co_await wait;
    } catch (const PlayHaltedException&) {
        halted = true;
    }
    if (halted) throw AsyncHaltedException();
    HaltCheck(owner);
}

Task<> AsyncUtils::WaitUntil(std::function<bool()> condition, Ref<Behaviour> owner) {
    static_cast<void>(owner);  // accepted, not consulted: only play stopping halts this wait
    if (!condition) throw ArgumentNullException("AsyncUtils.WaitUntil needs a condition.");
    while (!condition()) {
        // With an empty owner, HaltCheck tests only whether play is still running.
        Task<> frame = WaitOneFrame(Ref<Behaviour>());
        co_await frame;
    }
}

bool AsyncUtils::IsHalt(const std::exception_ptr& exception) {
    if (!exception) return false;
    try {
        // Rethrowing is how the stored exception's type is found; the handlers below keep it from
        // escaping.
        std::rethrow_exception(exception);
    } catch (const AsyncHaltedException&) {
        return true;
    } catch (const PlayHaltedException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void AsyncUtils::HandleException(const std::exception_ptr& exception) {
    // IsHalt answers false for a null pointer, so that case goes on to the check below.
    if (IsHalt(exception)) return;
    if (!exception) {
        Debug::LogError("AsyncUtils.HandleException was given no exception.");
        return;
    }
    Debug::LogError(DescribeException(exception));
}

void AsyncUtils::HandleException(const std::exception& exception) {
    // Keep these types in step with those IsHalt catches, or the two overloads would disagree.
    if (dynamic_cast<const AsyncHaltedException*>(&exception) || dynamic_cast<const PlayHaltedException*>(&exception))
        return;
    Debug::LogError(DescribeException(exception));
}

} // namespace Kelmo
