#pragma once
// SnailCharmData: a snail charm, carried in an armour set's charm slots.
#include "engine/assets/AssetReference.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class SnailCharmData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(SnailCharmData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::String description;
    Engine::AssetReferenceT<Engine::Sprite> icon;
    Engine::AssetReferenceGameObject battlePrefab;
};

} // namespace DM
