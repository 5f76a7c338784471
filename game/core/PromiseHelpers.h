#pragma once
// PromiseHelpers: one-line helpers that turn plain work into promises.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/String.h"
#include "engine/promise/Promise.h"

namespace DM {

class PromiseHelpers {
public:
    PromiseHelpers() = delete;

    using Sequence = std::vector<std::function<std::shared_ptr<Engine::IPromise<>>()>>;

    // Runs the action (when given); an already resolved promise.
    static std::shared_ptr<Engine::IPromise<>> Invoke(const std::function<void()>& action);
    template <class T>
    static std::shared_ptr<Engine::IPromise<>> Invoke(const std::function<void(T)>& action, T argument) {
        if (action) action(std::move(argument));
        return Engine::Promise<>::Resolved();
    }
    // Writes the message to the engine log at information level.
    static std::shared_ptr<Engine::IPromise<>> Log(const Engine::String& message, const Engine::Object* context = nullptr);
    // Whether the promise is still pending; no promise logs an error and answers false.
    static bool IsPending(const std::shared_ptr<Engine::Promise<>>& promise);
    // An empty list of steps for Promise<>::Sequence.
    static Sequence GetNewSequence() { return {}; }
};

} // namespace DM
