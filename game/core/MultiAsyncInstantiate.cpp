/*
 * Starts every instantiation in the constructor and keeps the tasks, so they overlap and
 * InstantiateAll only waits.
 */
#include "game/core/MultiAsyncInstantiate.h"

#include "engine/async/WhenAll.h"

namespace DM {

using namespace Engine;

MultiAsyncInstantiate::MultiAsyncInstantiate(std::vector<AssetReferenceGameObject> prefabs) {
    tasks_.reserve(prefabs.size());
    for (AssetReferenceGameObject& prefab : prefabs) {
        AsyncOperationHandle<GameObject> operation = prefab.InstantiateAsync();
        tasks_.push_back(operation.Task());
    }
}

// Calling this again waits on the same tasks and makes no new clones.
Task<std::vector<Ref<GameObject>>> MultiAsyncInstantiate::InstantiateAll() const { return WhenAll(tasks_); }

} // namespace DM
