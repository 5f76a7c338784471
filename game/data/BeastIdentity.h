#pragma once
// BeastIdentity: a beast species: its name, battle prefab, element, whether it
// drops motes, and its base statistics with their growth per level.
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastSpecies.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class BeastIdentity : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(BeastIdentity, AddressableScriptableObject)
public:
    // Also the name mote warnings show.
    Engine::String displayName;
    // Loaded by the battle set-up into the battle asset group.
    Engine::AssetReferenceGameObject battlePrefab;
    BeastSpecies species = BeastSpecies::None;
    Engine::Ref<BeastElement> element;
    bool dropsMotes = true;
    // Stats: at level L a statistic is base + floor(perLevel * L), in single precision.
    int32_t baseStr = 3;
    float strPerLevel = 0.25f;
    int32_t baseDef = 10;
    float defPerLevel = 0.25f;
    int32_t baseAggro = 5;
    float aggroPerLevel = -0.1f;

    // base + floor(perLevel * level), the product and the rounding in single precision.
    static int32_t StatAtLevel(int32_t base, float perLevel, int32_t level);
};

} // namespace DM
