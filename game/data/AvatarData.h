#pragma once
// AvatarData: the player's progress between fights: renown, open and beaten
// biomes, the expeditions on offer, companions, sparks and motes, dust, the
// avatar's gear, home-base unlocks and room levels. Every list and dictionary
// keeps insertion order.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/HomeBaseRoom.h"

namespace DM {

class AvatarData {
public:
    using CompanionVisibilityMap =
        Engine::Dictionary<Engine::Ref<CompanionData>, bool, std::hash<Engine::Ref<CompanionData>>, SameAsset>;

    // A new game's defaults, before the game state fills in its starting values.
    AvatarData();

    int32_t renownLevel = 0;
    // Gathered towards the next renown level.
    int32_t renownExp = 0;
    Engine::List<Engine::Ref<BiomeData>> unlockedBiomes;
    Engine::List<Engine::Ref<BiomeData>> beatenBiomes;
    // On offer.
    Engine::List<std::shared_ptr<ExpeditionData>> expeditions;
    int32_t companionSlots = 1;
    Engine::List<Engine::Ref<CompanionData>> selectedCompanions;
    Engine::List<Engine::Ref<CompanionData>> unlockedCompanions;
    CompanionVisibilityMap companionVisibility;
    std::shared_ptr<AvatarSparkData> sparkData = std::make_shared<AvatarSparkData>();
    // Unlocked spark slots of the crafting menu, at most 3; not saved.
    int32_t craftingSlots = 1;
    // The recycling currency.
    int32_t dust = 0;
    std::shared_ptr<AvatarEquipmentData> equipmentData = std::make_shared<AvatarEquipmentData>();
    bool unlockedUpgrading = false;
    bool unlockedRecycling = false;
    bool unlockedConditions = false;
    bool unlockedArcane = false;
    Engine::Dictionary<HomeBaseRoom, int32_t> roomLevels;

    // Some beast entry of an open biome (or, failing that, of a beaten one)
    // has an arcane identity.
    bool areArcaneBeastsAvailable() const;
    // A biome of that asset name is open or beaten.
    bool IsBiomeUnlocked(const Engine::String& biomeName) const;
    // The first expedition on offer whose quest has that asset name; none when
    // no expedition matches (expeditions without a quest never do).
    std::shared_ptr<ExpeditionData> GetExpeditionByQuestId(const Engine::String& questId) const;
    // Sets the flag, adding the entry when missing; ArgumentNullException for no companion.
    void SetCompanionVisibility(const Engine::Ref<CompanionData>& companion, bool isVisible);
};

} // namespace DM
