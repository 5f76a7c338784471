#pragma once
// ConsumableData: a consumable crafted on the region map and used in fights.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/audio/EventReference.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class ConsumableData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(ConsumableData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::AssetReferenceT<Engine::Sprite> icon;
    Engine::String effectDescription;
    Engine::String flavorText;
    // Tracking
    int32_t craftCost = 2;
    Engine::EventReference craftSound;
    // Offered only once the avatar has unlocked conditions.
    bool requiresConditionsUnlock = false;
    // Battle
    int32_t uses = 1;
    int32_t range = 0;  // in steps
    Engine::AssetReferenceGameObject battlePrefab;
};

} // namespace DM
