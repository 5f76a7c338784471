// The member tables of the save records: these fix the JSON names and order.
#include "game/state/DMSave.h"

namespace DM {

// Each string is the JSON key and each line's place sets the order. A C++ member can be renamed
// without touching the saved format as long as its string stays.
ENGINE_DEFINE_TYPE(DMSave, "DM") {
    type.Field("state", &DMSave::state);
    type.Field("avatar", &DMSave::avatar);
    type.Field("world", &DMSave::world);
    type.Field("progression", &DMSave::progression);
    type.Field("inventory", &DMSave::inventory);
    type.Field("materials", &DMSave::materials);
}

// Keys need to be unique only within their own record, so other tables may reuse these names.
ENGINE_DEFINE_TYPE(DMSaveGameState, "DM") {
    type.Field("scene", &DMSaveGameState::scene);
    type.Field("battleState", &DMSaveGameState::battleState);
}

// The beast, essence and consumables carry the names of the tracking record members that
// BattleConfig::Build reads.
ENGINE_DEFINE_TYPE(DMSaveBattleState, "DM") {
    type.Field("beast", &DMSaveBattleState::beast);
    type.Field("didPlayerStartFight", &DMSaveBattleState::didPlayerStartFight);
    type.Field("essence", &DMSaveBattleState::essence);
    type.Field("consumables", &DMSaveBattleState::consumables);
    type.Field("stats", &DMSaveBattleState::stats);
}

// The first numbers follow the argument order of the BeastStats constructor: level, strength,
// defense, aggro. Each modifier is then followed by its condition. The two pairs differ by one
// word, so check that key and pointer agree when editing.
ENGINE_DEFINE_TYPE(DMSaveBeast, "DM") {
    type.Field("species", &DMSaveBeast::species);
    type.Field("level", &DMSaveBeast::level);
    type.Field("strength", &DMSaveBeast::strength);
    type.Field("defense", &DMSaveBeast::defense);
    type.Field("aggro", &DMSaveBeast::aggro);
    type.Field("strengthModifier", &DMSaveBeast::strengthModifier);
    type.Field("strengthCondition", &DMSaveBeast::strengthCondition);
    type.Field("weaknessModifier", &DMSaveBeast::weaknessModifier);
    type.Field("weaknessCondition", &DMSaveBeast::weaknessCondition);
}

// No key holds a percentage; StatView asks the statistic for its renown share when it fills a
// line.
ENGINE_DEFINE_TYPE(DMSaveScoringStat, "DM") {
    type.Field("id", &DMSaveScoringStat::id);
    type.Field("stat", &DMSaveScoringStat::stat);
    type.Field("amount", &DMSaveScoringStat::amount);
}

// The selected weapon type has a key apart from the equipped weapons, matching
// BattleConfig::Build, which settles a type first and then asks for the weapons equipped for it.
ENGINE_DEFINE_TYPE(DMSaveAvatar, "DM") {
    type.Field("renownLevel", &DMSaveAvatar::renownLevel);
    type.Field("renownExp", &DMSaveAvatar::renownExp);
    type.Field("selectedCompanions", &DMSaveAvatar::selectedCompanions);
    type.Field("selectedWeaponType", &DMSaveAvatar::selectedWeaponType);
    type.Field("equippedWeapons", &DMSaveAvatar::equippedWeapons);
    type.Field("equippedArmor", &DMSaveAvatar::equippedArmor);
    type.Field("equippedSnails", &DMSaveAvatar::equippedSnails);
    type.Field("upgradedEquipment", &DMSaveAvatar::upgradedEquipment);
}

// The index is a stored value of its own, so reordering the entries does not change it.
ENGINE_DEFINE_TYPE(DMSaveEquippedWeapon, "DM") {
    type.Field("weapon", &DMSaveEquippedWeapon::weapon);
    type.Field("index", &DMSaveEquippedWeapon::index);
}

// The selection is written ahead of the expeditions, so a reader going from top to bottom meets it
// first.
ENGINE_DEFINE_TYPE(DMSaveWorld, "DM") {
    type.Field("selectedExpedition", &DMSaveWorld::selectedExpedition);
    type.Field("expeditions", &DMSaveWorld::expeditions);
}

// Quest and biome are what BattleConfig::Build takes from an expedition; the beast has a key here
// too, though Build reads it from the tracking record.
ENGINE_DEFINE_TYPE(DMSaveExpedition, "DM") {
    type.Field("quest", &DMSaveExpedition::quest);
    type.Field("biome", &DMSaveExpedition::biome);
    type.Field("beast", &DMSaveExpedition::beast);
    type.Field("renownReward", &DMSaveExpedition::renownReward);
    type.Field("pinIndex", &DMSaveExpedition::pinIndex);
    type.Field("pinColor", &DMSaveExpedition::pinColor);
    type.Field("locationName", &DMSaveExpedition::locationName);
    type.Field("description", &DMSaveExpedition::description);
    type.Field("displayName", &DMSaveExpedition::displayName);
    type.Field("cluesFound", &DMSaveExpedition::cluesFound);
}

// The four home levels have flat keys of their own, not a shared list, so another one needs both a
// new member and a new line here.
ENGINE_DEFINE_TYPE(DMSaveProgression, "DM") {
    type.Field("companionSlots", &DMSaveProgression::companionSlots);
    type.Field("unlockedCompanions", &DMSaveProgression::unlockedCompanions);
    type.Field("unlockedBiomes", &DMSaveProgression::unlockedBiomes);
    type.Field("unlockedWeaponTypes", &DMSaveProgression::unlockedWeaponTypes);
    type.Field("completedQuests", &DMSaveProgression::completedQuests);
    type.Field("companionVisibility", &DMSaveProgression::companionVisibility);
    type.Field("unlockedRecycling", &DMSaveProgression::unlockedRecycling);
    type.Field("unlockedUpgrading", &DMSaveProgression::unlockedUpgrading);
    type.Field("unlockedConditions", &DMSaveProgression::unlockedConditions);
    type.Field("unlockedArcane", &DMSaveProgression::unlockedArcane);
    type.Field("homeHearthLevel", &DMSaveProgression::homeHearthLevel);
    type.Field("homeCellarLevel", &DMSaveProgression::homeCellarLevel);
    type.Field("homeKitchenLevel", &DMSaveProgression::homeKitchenLevel);
    type.Field("homeWorkshopLevel", &DMSaveProgression::homeWorkshopLevel);
}

// The flag says nothing alone; the biome beside it tells which one it belongs to.
ENGINE_DEFINE_TYPE(DMSaveBiomeStatus, "DM") {
    type.Field("biome", &DMSaveBiomeStatus::biome);
    type.Field("hasBeatenBoss", &DMSaveBiomeStatus::hasBeatenBoss);
}

// The key keeps the "is" prefix of its member, and dropping it would change the JSON name.
ENGINE_DEFINE_TYPE(DMSaveCompanionVisibility, "DM") {
    type.Field("companion", &DMSaveCompanionVisibility::companion);
    type.Field("isVisible", &DMSaveCompanionVisibility::isVisible);
}

// DMSaveAvatar has equipped counterparts for these three, under keys of their own.
ENGINE_DEFINE_TYPE(DMSaveInventory, "DM") {
    type.Field("weapons", &DMSaveInventory::weapons);
    type.Field("armor", &DMSaveInventory::armor);
    type.Field("snails", &DMSaveInventory::snails);
}

// The key "sparks" also occurs in DMSaveSparks; the two belong to different records and do not
// clash.
ENGINE_DEFINE_TYPE(DMSaveMaterials, "DM") {
    type.Field("dust", &DMSaveMaterials::dust);
    type.Field("sparks", &DMSaveMaterials::sparks);
}

// Sparks and motes are separate values beside the type. BattleEndData counts motes per spark type,
// so its drops correspond to the motes key, not to sparks.
ENGINE_DEFINE_TYPE(DMSaveSparks, "DM") {
    type.Field("type", &DMSaveSparks::type);
    type.Field("sparks", &DMSaveSparks::sparks);
    type.Field("motes", &DMSaveSparks::motes);
}

} // namespace DM
