#pragma once
// AsyncUtils: the waits the studio's menus and views await, and the handler
// their flows pass every failure to.
//
// A seconds or frame wait ends with AsyncHaltedException when play has stopped
// or when its owner (a behaviour, may be none) still exists but is no longer
// active and enabled; an owner that was destroyed does not halt it.
// WaitUntil accepts an owner but only play stopping halts it.
//
//     try {
//         co_await AsyncUtils::WaitForSeconds(0.5f, Engine::Ref<Engine::Behaviour>(this));
//     } catch (...) {
//         AsyncUtils::HandleException(std::current_exception());
//     }
#include <exception>
#include <functional>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"

namespace Kelmo {

// A wait ended because its owner or play went away. Carries no message of its own.
class AsyncHaltedException : public Engine::Exception {
public:
    AsyncHaltedException() : Engine::Exception("The wait was halted.") {}
    const char* TypeName() const noexcept override { return "AsyncHaltedException"; }
};

class AsyncUtils {
public:
    AsyncUtils() = delete;

    // Real time (the time scale does not hold it), in whole milliseconds rounded
    // to the nearest. A negative or NaN duration faults the task with
    // ArgumentOutOfRangeException.
    static Engine::Task<> WaitForSeconds(float seconds, Engine::Ref<Engine::Behaviour> owner = {});
    // Complete at once when the condition already holds; otherwise tested once a
    // frame. A condition that throws faults the task.
    static Engine::Task<> WaitUntil(std::function<bool()> condition, Engine::Ref<Engine::Behaviour> owner = {});
    // Resumes in a later frame.
    static Engine::Task<> WaitOneFrame(Engine::Ref<Engine::Behaviour> owner = {});

    // A halted wait is dropped silently; anything else is logged as an error.
    static void HandleException(const std::exception_ptr& exception);
    static void HandleException(const std::exception& exception);

    // True for the failures that mean a wait was halted (ours, or the platform's
    // own halt of a pending wait when play stops).
    static bool IsHalt(const std::exception_ptr& exception);

private:
    // Throws AsyncHaltedException when play stopped or the owner is switched off.
    static void HaltCheck(const Engine::Ref<Engine::Behaviour>& owner);
};

} // namespace Kelmo
