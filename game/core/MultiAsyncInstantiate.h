#pragma once
// MultiAsyncInstantiate: starts the instantiation of several prefabs at once
// (each reference's own InstantiateAsync, no parent) and waits for all of
// them together. The clones come back in the order of the references; one
// failed instantiation fails the whole wait.
//
//     MultiAsyncInstantiate all(prefabs);
//     std::vector<Engine::Ref<Engine::GameObject>> clones = co_await all.InstantiateAll();
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DM {

class MultiAsyncInstantiate {
public:
    // Starts every instantiation, in order.
    explicit MultiAsyncInstantiate(std::vector<Engine::AssetReferenceGameObject> prefabs);

    // One task per reference, in the order given.
    const std::vector<Engine::Task<Engine::Ref<Engine::GameObject>>>& tasks() const noexcept { return tasks_; }

    // The clones in reference order, once every instantiation has finished.
    Engine::Task<std::vector<Engine::Ref<Engine::GameObject>>> InstantiateAll() const;

private:
    std::vector<Engine::Task<Engine::Ref<Engine::GameObject>>> tasks_;
};

} // namespace DM
