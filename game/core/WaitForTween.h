#pragma once
// WaitForTween: waits until a tween has completed or is no longer active
// (killed, also before completing). No tween at all counts as done.
//     DM::WaitForTween done(tween);
//     co_await done;                 // in a Task coroutine
//     co_yield done.ToWait();        // in an engine Coroutine
// The test is made at once, then once a frame (loop step 5).
#include <memory>

#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"

namespace DM {

class WaitForTween {
public:
    explicit WaitForTween(std::shared_ptr<Engine::Tween> tween_) : tween(std::move(tween_)) {}

    std::shared_ptr<Engine::Tween> tween;

    bool IsCompleted() const { return !tween || !tween->IsActive() || tween->IsComplete(); }

    // The frame-polled wait for this tween.
    Engine::WaitUntil ToWait() const;

    auto operator co_await() const { return ToWait().operator co_await(); }
};

} // namespace DM
