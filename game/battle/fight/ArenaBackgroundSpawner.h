#pragma once
// ArenaBackgroundSpawner: on awake, loads one of its background prefabs,
// chosen at random, into the battle's asset group and places a copy under
// itself. Awake does not wait for the load; a failure (an empty list, a load
// that fails) is logged and nothing is spawned.
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"

namespace DM {

class ArenaBackgroundSpawner : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArenaBackgroundSpawner, MonoBehaviour)
public:
    // The label the loads carry in the asset manager.
    static constexpr const char* kLoadLabel = "arena background";

    ArenaBackgroundSpawner() = default;

    std::vector<Engine::AssetReferenceGameObject> backgroundPrefabs;

protected:
    void Awake() override;

private:
    Engine::Task<> SpawnBackground();
};

} // namespace DM
