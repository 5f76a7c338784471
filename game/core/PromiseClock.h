#pragma once
// PromiseClock: engine waits (seconds of scaled time, one frame, a condition)
// as promises. The waits run as engine coroutines on one clock component that
// lives on its own persistent game object, made on first use and made again
// when it has been destroyed (the promises of coroutines that ran on a
// destroyed clock stay pending).
#include <functional>
#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/promise/Promise.h"

namespace DM {

class PromiseClock : public Engine::MonoBehaviour {
    ENGINE_TYPE(PromiseClock, Engine::MonoBehaviour)
public:
    PromiseClock() = default;

    // The name of the clock's game object.
    static constexpr const char* objectName = "PromiseClock";

    static Engine::Ref<PromiseClock> I();

    // Resolved after that many seconds of scaled time (never in the frame of the call).
    static std::shared_ptr<Engine::Promise<>> Wait(float seconds);
    // Resolved in the next frame.
    static std::shared_ptr<Engine::Promise<>> WaitOneFrame();
    // Resolved when the condition holds: tested inside the call, then once a
    // frame. A condition that throws ends the wait; its promise stays pending.
    static std::shared_ptr<Engine::Promise<>> WaitUntil(std::function<bool()> condition);
    // Runs while the promise is pending; settles nothing itself.
    static Engine::Coroutine ResolvePromise(std::shared_ptr<Engine::Promise<>> promise);

    Engine::Coroutine WaitInternal(float seconds, std::shared_ptr<Engine::Promise<>> promise);
    Engine::Coroutine WaitOneFrameInternal(std::shared_ptr<Engine::Promise<>> promise);
    Engine::Coroutine WaitUntilInternal(std::function<bool()> condition, std::shared_ptr<Engine::Promise<>> promise);

private:
    static inline Engine::Ref<PromiseClock> instance_;
};

} // namespace DM
