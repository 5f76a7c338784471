/*
 * Loads a prefab through the asset manager when the component wakes and clones it under the
 * component's transform. Awake starts LoadAndInstantiate, which turns the group text into a group,
 * waits for the load and then makes the clone. GroupText and ParseAssetGroup are the two
 * directions of one mapping.
 */
#include "game/core/PrefabInstantiater.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/Text.h"
#include "game/core/AssetManager.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(PrefabInstantiater, "DM") {
    type.Field("prefab", &PrefabInstantiater::prefab);
    type.Field("assetGroup", &PrefabInstantiater::assetGroup);
    type.Field("assetType", &PrefabInstantiater::assetType);
}

std::optional<String> PrefabInstantiater::GroupText(AssetGroup group) {
    switch (group) {
        case AssetGroup::Global: return String("Global");
        // The scene groups go by the names their scenes report, so a scene's
        // instantiaters read as that scene's name.
        case AssetGroup::Battle: return SceneTransitioner::GetActiveSceneName(SceneID::Battle);
        case AssetGroup::HomeBase: return SceneTransitioner::GetActiveSceneName(SceneID::HomeBase);
        case AssetGroup::RegionMap: return SceneTransitioner::GetActiveSceneName(SceneID::RegionMap);
        case AssetGroup::Scoring: return SceneTransitioner::GetActiveSceneName(SceneID::Scoring);
        case AssetGroup::Dialogue: return String("Dialogue");
        case AssetGroup::None: break;
    }
    // None and unknown numbers both end here, which tells callers that there is no text for them.
    return std::nullopt;
}

AssetGroup PrefabInstantiater::ParseAssetGroup(const String& text) {
    // Compares with GroupText, so both directions use the same names. None is left out, and a new
    // group has to be added to this list as well as to the switch.
    for (AssetGroup group : {AssetGroup::Global, AssetGroup::Battle, AssetGroup::HomeBase, AssetGroup::RegionMap,
                             AssetGroup::Scoring, AssetGroup::Dialogue}) {
        if (GroupText(group) == text) return group;
    }
    throw Exception("PrefabInstantiater: '" + text + "' names no asset group.");
}

// Awake does not wait for the load, so other code must not count on the clone being there when it
// returns.
void PrefabInstantiater::Awake() { FireAndForget(LoadAndInstantiate()); }

Task<> PrefabInstantiater::LoadAndInstantiate() {
    const AssetGroup group = ParseAssetGroup(assetGroup);
    const String requester = IsNullOrWhiteSpace(assetType) ? String(DefaultRequester) : assetType;
    Task<Ref<GameObject>> load = AssetManager::I()->Load<GameObject>(prefab, group, requester);
    // The component may be destroyed during this wait, so its fields are read before it and its
    // transform only after the check below.
    Ref<GameObject> loaded = co_await load;
    // Destroyed while the prefab loaded: the prefab stays cached in its group, nothing is cloned.
    if (!IsAlive()) co_return;
    // With true instead of false the clone would keep its world placement rather than sit relative
    // to this transform.
    Object::Instantiate(loaded, transform(), false);
}

} // namespace DM
