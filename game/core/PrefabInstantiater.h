#pragma once
// PrefabInstantiater: a scene component that, when it wakes, loads a prefab
// into one of the asset manager's groups and clones it under its own
// transform, keeping the prefab's local placement. The group is named by
// text so that a scene can be set up without code; the clone is not tracked
// and lives and dies with this object.
//
// An unknown group text fails the wake with an exception (logged, nothing
// loaded). An instantiater destroyed before its prefab arrives clones
// nothing; the prefab stays cached in its group until the group is unloaded.
#include <optional>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"
#include "game/core/AssetGroup.h"

namespace DM {

class PrefabInstantiater : public Engine::MonoBehaviour {
    ENGINE_TYPE(PrefabInstantiater, Engine::MonoBehaviour)
public:
    // The requester text used when `assetType` is blank.
    static constexpr const char* DefaultRequester = "a prefab instantiater";

    PrefabInstantiater() = default;

    // Serialized.
    Engine::AssetReferenceGameObject prefab;
    // The group's text (see GroupText): the battle, home base and results
    // groups go by their scenes' names.
    Engine::String assetGroup = "";
    // What is instantiated, for the asset manager's messages.
    Engine::String assetType = "";

    // The text that names `group`, or none for AssetGroup::None and unknown values.
    static std::optional<Engine::String> GroupText(AssetGroup group);
    // The group a text names (exact, case-sensitive); any other text throws an Exception.
    static AssetGroup ParseAssetGroup(const Engine::String& text);

protected:
    // Fire-and-forget: loads and clones the prefab.
    void Awake() override;

private:
    Engine::Task<> LoadAndInstantiate();
};

} // namespace DM
