#pragma once
// ArmorSetData: an armour set, with the number of snail charms it can carry.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/render/Sprite.h"
#include "game/data/Equipment.h"

namespace DM {

class ArmorSetData : public Equipment {
    ENGINE_TYPE(ArmorSetData, Equipment)
public:
    Engine::String description;
    Engine::AssetReferenceT<Engine::Sprite> icon;
    int32_t snailSlots = 0;
    // The armour set's battle prefab, loaded by the battle set-up.
    Engine::AssetReferenceGameObject battlePrefab;
};

} // namespace DM
