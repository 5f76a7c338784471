#pragma once
// EssenceData: an essence crafted on the region map and carried into a fight.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/audio/EventReference.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class EssenceData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(EssenceData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::String description;
    Engine::String flavorText;
    Engine::AssetReferenceT<Engine::Sprite> icon;
    // Shows the upgraded overlay of the region-map essence view.
    bool isUpgraded = false;
    // Tracking
    int32_t craftCost = 0;
    Engine::EventReference craftSound;
    // Battle
    Engine::AssetReferenceGameObject battlePrefab;
};

} // namespace DM
