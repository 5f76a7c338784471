#pragma once
// QuestData: a quest: its requirements (renown, a prerequisite quest, a story
// phase), its clues, where and which beast it hunts, its rewards and the
// set-up it forces on the fight. QuestTypeData is the quest's kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "game/data/ArmorSetData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/Equipment.h"
#include "game/data/HomeBaseRoom.h"
#include "game/data/Weapon.h"
#include "game/data/WeaponType.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

class QuestTypeData : public Engine::ScriptableObject {
    ENGINE_TYPE(QuestTypeData, ScriptableObject)
public:
    Engine::Ref<Engine::Sprite> icon;
};

// The clues an expedition must find before it can depart.
class ClueData {
    ENGINE_TYPE(ClueData, void)
public:
    int32_t clueCount = 0;
    // One per clue, in order.
    std::vector<Engine::Ref<Engine::Sprite>> icons;
    // The argument of the region map's clue popup title.
    Engine::String clueName;
    // Description of the clue that shows up during tracking.
    Engine::String description;
    // Shown by the home base while not enough clues have been found.
    Engine::String hint;
};

// From renownLevel on (1 and up), the quest is shown before its requirement is met.
class EarlyVisibility {
    ENGINE_TYPE(EarlyVisibility, void)
public:
    int32_t renownLevel = 0;
    Engine::String description;
};

class StoryPhase {
    ENGINE_TYPE(StoryPhase, void)
public:
    Engine::String story;  // the dialogue manager's story key
    int32_t phase = 0;
};

class HomeBaseRoomLevel {
    ENGINE_TYPE(HomeBaseRoomLevel, void)
public:
    HomeBaseRoom room = HomeBaseRoom::None;
    int32_t level = 0;  // applied when above 0
};

class CompanionVisibility {
    ENGINE_TYPE(CompanionVisibility, void)
public:
    Engine::Ref<CompanionData> companion;
    bool isVisible = false;
};

class QuestData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(QuestData, AddressableScriptableObject)
public:
    Engine::String displayName;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<QuestTypeData> questType;
    // Expeditions of this quest go straight to the battle.
    bool skipTracking = false;
    Engine::String description;
    // Requirements
    int32_t renownRequired = 0;
    Engine::Ref<QuestData> prerequisiteQuest;
    std::shared_ptr<ClueData> clues = std::make_shared<ClueData>();
    StoryPhase storyPhase;
    EarlyVisibility earlyVisibility;
    // Location
    Engine::Ref<BiomeData> biome;
    // Battle
    Engine::Ref<BeastIdentity> beastIdentity;
    int32_t beastLevel = 0;
    Engine::AssetReferenceGameObject tutorialPrefab;
    // Rewards
    Engine::Ref<BiomeData> unlockBiome;
    bool keepCurrentBiomes = false;
    Engine::Ref<CompanionData> unlockCompanion;
    bool addCraftingSlot = false;
    bool unlockUpgrading = false;
    bool unlockRecycling = false;
    bool unlockConditions = false;
    bool unlockArcane = false;
    std::vector<Engine::Ref<Equipment>> rewardEquipment;
    HomeBaseRoomLevel roomUpgrade;
    CompanionVisibility companionVisibilityReward;
    // Forced Setup: an empty list or no armour set forces nothing.
    std::vector<Engine::Ref<Weapon>> forceWeapons;
    Engine::Ref<ArmorSetData> forceArmorSet;
    std::vector<Engine::Ref<CompanionData>> forceCompanions;
    bool forceWeaponType = false;
    WeaponType forcedWeaponType = WeaponType::Sword;

    // The quest has clue data with a clue count above 0.
    bool hasClues() const { return clues && clues->clueCount > 0; }
};

} // namespace DM
