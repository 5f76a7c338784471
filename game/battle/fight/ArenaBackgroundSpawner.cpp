/*
 * Picks a random prefab reference, loads it asynchronously and instantiates it under this object's
 * transform. Awake starts the task and returns at once, so the scene runs for a while without a
 * background.
 */
#include "game/battle/fight/ArenaBackgroundSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArenaBackgroundSpawner, "DM") {
    type.Field("backgroundPrefabs", &ArenaBackgroundSpawner::backgroundPrefabs);
}

void ArenaBackgroundSpawner::Awake() { Engine::FireAndForget(SpawnBackground()); }

Engine::Task<> ArenaBackgroundSpawner::SpawnBackground() {
    Engine::AssetReferenceGameObject chosen = Kelmo::ZeRere::PickRandom(backgroundPrefabs);
    Engine::Ref<AssetManager> assets = AssetManager::I();
    // Loading under the Battle group ties the prefab to that group in the asset manager; this
    // component keeps no handle of its own to release.
    Engine::Task<Engine::Ref<Engine::GameObject>> loading =
        assets->Load<Engine::GameObject>(chosen, AssetGroup::Battle, kLoadLabel);
    Engine::Ref<Engine::GameObject> prefab = co_await loading;
    Engine::Object::Instantiate(prefab, transform());
}

} // namespace DM
