#pragma once
// SparkData: a spark type, the crafting currency, with its mote-to-spark rate
// and its dust prices in the recycling menu.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class SparkData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(SparkData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::String description;
    Engine::Ref<Engine::Sprite> icon;
    int32_t motesPerSpark = 12;
    int32_t createCost = 20;   // dust spent to create one spark
    int32_t destroyValue = 5;  // dust gained by destroying one
    Engine::AssetReferenceGameObject battleMotePrefab;
};

} // namespace DM
