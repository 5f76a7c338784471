#pragma once
// DMSave: the content of one save file, a fixed tree of plain records under
// the studio's save base (whose `metadata` the JSON writes last). Every record
// writes its members in declaration order; nested records are nullable
// pointers (a fresh record makes the ones it owns), lists are never null (a
// `null` in a file reads as an empty list). Strings that name data assets are
// asset addresses, short or full as SaveSystem's prefixes say.
//
// Records: DMSave > DMSaveGameState > DMSaveBattleState > DMSaveBeast,
// DMSaveScoringStat; DMSaveAvatar > DMSaveEquippedWeapon; DMSaveWorld >
// DMSaveExpedition > DMSaveBeast; DMSaveProgression > DMSaveBiomeStatus,
// DMSaveCompanionVisibility; DMSaveInventory; DMSaveMaterials > DMSaveSparks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/core/SceneID.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastModifier.h"
#include "game/data/WeaponType.h"
#include "kelmo/save/KeSave.h"

namespace DM {

// A beast and its statistics; under an expedition only species and level count.
class DMSaveBeast {
    ENGINE_TYPE(DMSaveBeast, void)
public:
    Engine::String species;
    int32_t level = -1;
    int32_t strength = -1;
    int32_t defense = -1;
    int32_t aggro = -1;
    BeastModifier::Type strengthModifier = BeastModifier::Type::None;
    BeastConditionType strengthCondition = BeastConditionType::None;
    BeastModifier::Type weaknessModifier = BeastModifier::Type::None;
    BeastConditionType weaknessCondition = BeastConditionType::None;
};

// One statistic carried into a fight.
class DMSaveScoringStat {
    ENGINE_TYPE(DMSaveScoringStat, void)
public:
    int32_t id = 0;
    Engine::String stat;
    int32_t amount = 0;
};

// The hand-over into a fight, kept by the autosave taken on entering it.
class DMSaveBattleState {
    ENGINE_TYPE(DMSaveBattleState, void)
public:
    std::shared_ptr<DMSaveBeast> beast = std::make_shared<DMSaveBeast>();
    bool didPlayerStartFight = false;
    Engine::String essence;
    std::vector<Engine::String> consumables;
    std::vector<std::shared_ptr<DMSaveScoringStat>> stats;
};

class DMSaveGameState {
    ENGINE_TYPE(DMSaveGameState, void)
public:
    SceneID scene = SceneID::None;
    std::shared_ptr<DMSaveBattleState> battleState;
};

class DMSaveEquippedWeapon {
    ENGINE_TYPE(DMSaveEquippedWeapon, void)
public:
    Engine::String weapon;
    int32_t index = 0;
};

class DMSaveAvatar {
    ENGINE_TYPE(DMSaveAvatar, void)
public:
    int32_t renownLevel = 0;
    int32_t renownExp = 0;
    std::vector<Engine::String> selectedCompanions;
    WeaponType selectedWeaponType = WeaponType::Sword;
    std::vector<std::shared_ptr<DMSaveEquippedWeapon>> equippedWeapons;
    Engine::String equippedArmor;
    std::vector<Engine::String> equippedSnails;
    std::vector<Engine::String> upgradedEquipment;
};

class DMSaveExpedition {
    ENGINE_TYPE(DMSaveExpedition, void)
public:
    Engine::String quest;
    Engine::String biome;
    std::shared_ptr<DMSaveBeast> beast = std::make_shared<DMSaveBeast>();
    int32_t renownReward = -1;
    int32_t pinIndex = -1;
    Engine::Color pinColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::String locationName;
    Engine::String description;
    Engine::String displayName;
    // Added after the others, so older files read as no clue found.
    int32_t cluesFound = 0;
};

class DMSaveWorld {
    ENGINE_TYPE(DMSaveWorld, void)
public:
    std::shared_ptr<DMSaveExpedition> selectedExpedition;
    std::vector<std::shared_ptr<DMSaveExpedition>> expeditions;
};

class DMSaveBiomeStatus {
    ENGINE_TYPE(DMSaveBiomeStatus, void)
public:
    Engine::String biome;
    bool hasBeatenBoss = false;
};

class DMSaveCompanionVisibility {
    ENGINE_TYPE(DMSaveCompanionVisibility, void)
public:
    Engine::String companion;
    bool isVisible = false;
};

class DMSaveProgression {
    ENGINE_TYPE(DMSaveProgression, void)
public:
    int32_t companionSlots = 0;
    std::vector<Engine::String> unlockedCompanions;
    std::vector<std::shared_ptr<DMSaveBiomeStatus>> unlockedBiomes;
    std::vector<WeaponType> unlockedWeaponTypes;
    std::vector<Engine::String> completedQuests;
    std::vector<std::shared_ptr<DMSaveCompanionVisibility>> companionVisibility;
    bool unlockedRecycling = false;
    bool unlockedUpgrading = false;
    bool unlockedConditions = false;
    bool unlockedArcane = false;
    int32_t homeHearthLevel = 0;
    int32_t homeCellarLevel = 0;
    int32_t homeKitchenLevel = 0;
    int32_t homeWorkshopLevel = 0;
};

class DMSaveInventory {
    ENGINE_TYPE(DMSaveInventory, void)
public:
    std::vector<Engine::String> weapons;
    std::vector<Engine::String> armor;
    std::vector<Engine::String> snails;
};

class DMSaveSparks {
    ENGINE_TYPE(DMSaveSparks, void)
public:
    Engine::String type;
    int32_t sparks = 0;
    int32_t motes = 0;
};

class DMSaveMaterials {
    ENGINE_TYPE(DMSaveMaterials, void)
public:
    int32_t dust = 0;
    std::vector<std::shared_ptr<DMSaveSparks>> sparks;
};

class DMSave : public Kelmo::SaveSystem::KeSave {
    ENGINE_TYPE(DMSave, Kelmo::SaveSystem::KeSave)
public:
    DMSave() = default;

    std::shared_ptr<DMSaveGameState> state = std::make_shared<DMSaveGameState>();
    std::shared_ptr<DMSaveAvatar> avatar = std::make_shared<DMSaveAvatar>();
    std::shared_ptr<DMSaveWorld> world = std::make_shared<DMSaveWorld>();
    std::shared_ptr<DMSaveProgression> progression = std::make_shared<DMSaveProgression>();
    std::shared_ptr<DMSaveInventory> inventory = std::make_shared<DMSaveInventory>();
    std::shared_ptr<DMSaveMaterials> materials = std::make_shared<DMSaveMaterials>();
};

} // namespace DM
