// Member tables of the armour, charm, spark and item data assets.
#include "game/data/ArmorSetData.h"
#include "game/data/CompanionData.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/SnailCharmData.h"
#include "game/data/SparkData.h"

namespace DM {

// Each line ties a name to a pointer to member. Renaming a member breaks the pointer at compile
// time, but nothing here checks the string beside it, so the two must be changed together.
ENGINE_DEFINE_TYPE(ArmorSetData, "DM") {
    type.Field("description", &ArmorSetData::description);
    type.Field("icon", &ArmorSetData::icon);
    // The slots that hold the charms described by SnailCharmData below.
    type.Field("snailSlots", &ArmorSetData::snailSlots);
    type.Field("battlePrefab", &ArmorSetData::battlePrefab);
}

ENGINE_DEFINE_TYPE(SnailCharmData, "DM") {
    type.Field("displayName", &SnailCharmData::displayName);
    type.Field("description", &SnailCharmData::description);
    // An asset reference here, whereas the icon of SparkData is a direct Ref to the sprite; code
    // can't treat the two icons alike.
    type.Field("icon", &SnailCharmData::icon);
    type.Field("battlePrefab", &SnailCharmData::battlePrefab);
}

ENGINE_DEFINE_TYPE(SparkData, "DM") {
    type.Field("displayName", &SparkData::displayName);
    type.Field("description", &SparkData::description);
    type.Field("icon", &SparkData::icon);
    // At the default of 12, 36 motes stand for 3 sparks.
    type.Field("motesPerSpark", &SparkData::motesPerSpark);
    // Both prices are in dust. With the defaults of 20 to create and 5 to destroy, four destroyed
    // sparks pay for one new spark, so recycling back and forth loses dust. Raising destroyValue
    // above createCost would turn that loop into a gain.
    type.Field("createCost", &SparkData::createCost);
    type.Field("destroyValue", &SparkData::destroyValue);
    type.Field("battleMotePrefab", &SparkData::battleMotePrefab);
}

ENGINE_DEFINE_TYPE(ConsumableData, "DM") {
    type.Field("displayName", &ConsumableData::displayName);
    type.Field("icon", &ConsumableData::icon);
    // Consumables split their text into effect and flavour and have no plain description entry,
    // unlike the essences below.
    type.Field("effectDescription", &ConsumableData::effectDescription);
    type.Field("flavorText", &ConsumableData::flavorText);
    type.Field("craftCost", &ConsumableData::craftCost);
    type.Field("craftSound", &ConsumableData::craftSound);
    type.Field("requiresConditionsUnlock", &ConsumableData::requiresConditionsUnlock);
    type.Field("uses", &ConsumableData::uses);
    type.Field("range", &ConsumableData::range);
    type.Field("battlePrefab", &ConsumableData::battlePrefab);
}

ENGINE_DEFINE_TYPE(EssenceData, "DM") {
    type.Field("displayName", &EssenceData::displayName);
    type.Field("description", &EssenceData::description);
    type.Field("flavorText", &EssenceData::flavorText);
    type.Field("icon", &EssenceData::icon);
    type.Field("isUpgraded", &EssenceData::isUpgraded);
    type.Field("craftCost", &EssenceData::craftCost);
    type.Field("craftSound", &EssenceData::craftSound);
    type.Field("battlePrefab", &EssenceData::battlePrefab);
}

ENGINE_DEFINE_TYPE(CompanionData, "DM") {
    type.Field("displayName", &CompanionData::displayName);
    type.Field("icon", &CompanionData::icon);
    type.Field("room", &CompanionData::room);
    type.Field("order", &CompanionData::order);
    // Companions carry separate data for tracking and for battle: each has its own prefab and
    // ability description, but only the tracking ability has a name entry.
    type.Field("trackingPrefab", &CompanionData::trackingPrefab);
    type.Field("trackingAbilityName", &CompanionData::trackingAbilityName);
    type.Field("trackingAbilityDescription", &CompanionData::trackingAbilityDescription);
    type.Field("battlePrefab", &CompanionData::battlePrefab);
    type.Field("battleAbilityDescription", &CompanionData::battleAbilityDescription);
    type.Field("splashImage", &CompanionData::splashImage);
    type.Field("splashDialogue", &CompanionData::splashDialogue);
}

} // namespace DM
