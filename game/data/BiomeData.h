#pragma once
// BiomeData: a biome: its beasts (weighted, gated by renown), the look and
// sounds of its region map and the beast appearances per element.
#include <cstdint>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/audio/EventReference.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "game/core/SoundController.h"
#include "game/data/BeastAppearanceData.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/Biome.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

// The look of a biome's region map and what its settlements offer.
class BiomeTrackingData {
    ENGINE_TYPE(BiomeTrackingData, void)
public:
    Engine::Ref<Engine::Sprite> materialIcon;
    // The region map's camera background.
    Engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Engine::AssetReferenceGameObject> objectPrefabs;
    // Offered at settlements, in display order.
    std::vector<Engine::Ref<EssenceData>> essences;
    std::vector<Engine::Ref<ConsumableData>> consumables;
};

// One beast entry of a biome: offered from a renown level on, drawn by weight
// among the offered entries; then one of its four identities is drawn by the
// matching element weight.
class BiomeBeastData {
    ENGINE_TYPE(BiomeBeastData, void)
public:
    int32_t minRenownLevel = 1;
    int32_t weight = 1;
    // Identities
    Engine::Ref<BeastIdentity> shardIdentity;
    Engine::Ref<BeastIdentity> secondIdentity;
    Engine::Ref<BeastIdentity> thirdIdentity;
    // Set: arcane beasts are available (AvatarData::areArcaneBeastsAvailable).
    Engine::Ref<BeastIdentity> arcaneIdentity;
    // Element Weights
    int32_t shardWeight = 1;
    int32_t secondWeight = 1;
    int32_t thirdWeight = 1;
    int32_t arcaneWeight = 1;
};

class BiomeData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(BiomeData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Biome biome = Biome::None;
    // Departing on an expedition of this biome goes straight to the battle.
    bool skipTracking = false;
    // Without it the home base generates no expeditions in this biome.
    bool generatesExpeditions = true;
    std::vector<Engine::String> locationNames;
    // Map pins 0 to pinCount - 1 of the expedition map; no two expeditions
    // on offer at once (of any biome) share a pin.
    int32_t pinCount = 0;
    // Sort key of the home base's expedition list (ascending).
    int32_t listOrder = 0;
    Engine::Ref<Engine::Sprite> icon;
    // Tracking
    BiomeTrackingData trackingData;
    // Beasts
    std::vector<BiomeBeastData> beasts;
    // Caps the base beast level of generated expeditions.
    int32_t maxBeastLevel = 1;
    // The appearances for element types 1 to 4.
    Engine::Ref<BeastAppearanceData> beastAppearance1;
    Engine::Ref<BeastAppearanceData> beastAppearance2;
    Engine::Ref<BeastAppearanceData> beastAppearance3;
    Engine::Ref<BeastAppearanceData> beastAppearance4;
    // Loaded by the battle set-up into the battle asset group.
    Engine::AssetReferenceGameObject battleBackground;
    // Audio
    MusicTrack musicTrack = MusicTrack::HomeBase;
    AmbienceTrack ambienceTrack = AmbienceTrack::Wilds;
    Engine::EventReference trackingMoveSound;

    // The appearance for element types 1 to 4; none for any other value.
    Engine::Ref<BeastAppearanceData> GetBeastAppearance(BeastElementType elementType) const;
};

} // namespace DM
