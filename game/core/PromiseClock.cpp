/*
 * Turns coroutine waits into promises. Each public wait makes a promise, starts a coroutine that
 * holds it on the shared clock and returns it; the coroutine resolves it when the wait is over.
 * ResolvePromise goes the other way and lets a coroutine wait for a promise.
 */
#include "game/core/PromiseClock.h"

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "game/core/PromiseHelpers.h"

namespace DM {

ENGINE_DEFINE_TYPE(PromiseClock, "DM") {}

Engine::Ref<PromiseClock> PromiseClock::I() {
    // A destroyed clock reads as null, so this test also covers replacing it.
    if (!instance_) {
        Engine::Ref<Engine::GameObject> holder = Engine::GameObject::New(objectName);
        // Without this a scene change would destroy the clock and leave its running waits
        // unresolved.
        DontDestroyOnLoad(Engine::Ref<Engine::Object>(holder));
        instance_ = holder->AddComponent<PromiseClock>();
    }
    return instance_;
}

std::shared_ptr<Engine::Promise<>> PromiseClock::Wait(float seconds) {
    auto promise = std::make_shared<Engine::Promise<>>();
    Engine::Ref<PromiseClock> clock = I();
    // Runs on the clock, not on the caller's object, so the wait goes on when that object is
    // destroyed.
    clock->StartCoroutine(clock->WaitInternal(seconds, promise));
    return promise;
}

std::shared_ptr<Engine::Promise<>> PromiseClock::WaitOneFrame() {
    auto promise = std::make_shared<Engine::Promise<>>();
    Engine::Ref<PromiseClock> clock = I();
    clock->StartCoroutine(clock->WaitOneFrameInternal(promise));
    return promise;
}

std::shared_ptr<Engine::Promise<>> PromiseClock::WaitUntil(std::function<bool()> condition) {
    auto promise = std::make_shared<Engine::Promise<>>();
    Engine::Ref<PromiseClock> clock = I();
    // A condition that already holds gives back a promise that is already resolved.
    clock->StartCoroutine(clock->WaitUntilInternal(std::move(condition), promise));
    return promise;
}

// Ends in the same way however the promise was settled, so the waiting code must look at the
// promise for the outcome.
Engine::Coroutine PromiseClock::ResolvePromise(std::shared_ptr<Engine::Promise<>> promise) {
    while (PromiseHelpers::IsPending(promise)) co_yield nullptr;
}

Engine::Coroutine PromiseClock::WaitInternal(float seconds, std::shared_ptr<Engine::Promise<>> promise) {
    co_yield Engine::WaitForSeconds(seconds);
    promise->Resolve();
}

Engine::Coroutine PromiseClock::WaitOneFrameInternal(std::shared_ptr<Engine::Promise<>> promise) {
    co_yield nullptr;
    promise->Resolve();
}

Engine::Coroutine PromiseClock::WaitUntilInternal(std::function<bool()> condition,
                                                   std::shared_ptr<Engine::Promise<>> promise) {
    while (!condition()) co_yield nullptr;
    promise->Resolve();
}

} // namespace DM
