/*
 * Gives plain calls the shape of a promise, so that work which ends at once can stand among steps
 * that take time.
 */
#include "game/core/PromiseHelpers.h"

#include "engine/core/Debug.h"

namespace DM {

std::shared_ptr<Engine::IPromise<>> PromiseHelpers::Invoke(const std::function<void()>& action) {
    // An exception from the action leaves Invoke itself; it does not become a rejected promise.
    if (action) action();
    return Engine::Promise<>::Resolved();
}

std::shared_ptr<Engine::IPromise<>> PromiseHelpers::Log(const Engine::String& message, const Engine::Object* context) {
    Engine::Debug::Log(message, context);
    return Engine::Promise<>::Resolved();
}

bool PromiseHelpers::IsPending(const std::shared_ptr<Engine::Promise<>>& promise) {
    if (!promise) {
        Engine::Debug::LogError("PromiseHelpers.IsPending was given no promise.");
        return false;
    }
    return promise->CurState() == Engine::PromiseState::Pending;
}

} // namespace DM
