#pragma once
// CompanionData: a companion with its region-map and battle prefabs and texts.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "game/data/HomeBaseRoom.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class CompanionData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(CompanionData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::AssetReferenceT<Engine::Sprite> icon;
    // Home Base
    HomeBaseRoom room = HomeBaseRoom::None;
    int32_t order = 0;  // place among the companions of its room
    // Tracking
    Engine::AssetReferenceGameObject trackingPrefab;
    Engine::String trackingAbilityName;
    Engine::String trackingAbilityDescription;
    // Battle
    Engine::AssetReferenceGameObject battlePrefab;
    Engine::String battleAbilityDescription;
    Engine::AssetReferenceT<Engine::Sprite> splashImage;
    Engine::String splashDialogue;
};

} // namespace DM
