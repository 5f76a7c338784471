/*
 * Registers the members of quests and of the small records a quest is built from. Of those
 * records, QuestData holds its clues through a shared pointer and the story phase, early
 * visibility, room upgrade and companion visibility by value. The latter therefore always exist,
 * and an unused one can only be recognised by its default values.
 */
#include "game/data/QuestData.h"

namespace DM {

ENGINE_DEFINE_TYPE(QuestTypeData, "DM") { type.Field("icon", &QuestTypeData::icon); }

ENGINE_DEFINE_TYPE(ClueData, "DM") {
    // Independent of the length of icons: QuestData::hasClues looks at this number alone, so icons
    // with a count of 0 still mean no clues.
    type.Field("clueCount", &ClueData::clueCount);
    type.Field("icons", &ClueData::icons);
    type.Field("clueName", &ClueData::clueName);
    type.Field("description", &ClueData::description);
    type.Field("hint", &ClueData::hint);
}

ENGINE_DEFINE_TYPE(EarlyVisibility, "DM") {
    // Stays 0 by default, which is below the range where early visibility starts.
    type.Field("renownLevel", &EarlyVisibility::renownLevel);
    type.Field("description", &EarlyVisibility::description);
}

ENGINE_DEFINE_TYPE(StoryPhase, "DM") {
    type.Field("story", &StoryPhase::story);
    type.Field("phase", &StoryPhase::phase);
}

ENGINE_DEFINE_TYPE(HomeBaseRoomLevel, "DM") {
    type.Field("room", &HomeBaseRoomLevel::room);
    type.Field("level", &HomeBaseRoomLevel::level);
}

ENGINE_DEFINE_TYPE(CompanionVisibility, "DM") {
    type.Field("companion", &CompanionVisibility::companion);
    type.Field("isVisible", &CompanionVisibility::isVisible);
}

ENGINE_DEFINE_TYPE(QuestData, "DM") {
    type.Field("displayName", &QuestData::displayName);
    type.Field("icon", &QuestData::icon);
    type.Field("questType", &QuestData::questType);
    type.Field("skipTracking", &QuestData::skipTracking);
    type.Field("description", &QuestData::description);
    type.Field("renownRequired", &QuestData::renownRequired);
    // A quest names at most one direct predecessor, so longer requirements form a chain through
    // the quests it points to.
    type.Field("prerequisiteQuest", &QuestData::prerequisiteQuest);
    // Starts as an empty ClueData rather than null, yet hasClues tests for both, so a cleared
    // pointer also counts as no clues.
    type.Field("clues", &QuestData::clues);
    type.Field("storyPhase", &QuestData::storyPhase);
    type.Field("earlyVisibility", &QuestData::earlyVisibility);
    type.Field("biome", &QuestData::biome);
    type.Field("beastIdentity", &QuestData::beastIdentity);
    type.Field("beastLevel", &QuestData::beastLevel);
    type.Field("tutorialPrefab", &QuestData::tutorialPrefab);
    type.Field("unlockBiome", &QuestData::unlockBiome);
    type.Field("keepCurrentBiomes", &QuestData::keepCurrentBiomes);
    type.Field("unlockCompanion", &QuestData::unlockCompanion);
    type.Field("addCraftingSlot", &QuestData::addCraftingSlot);
    type.Field("unlockUpgrading", &QuestData::unlockUpgrading);
    type.Field("unlockRecycling", &QuestData::unlockRecycling);
    type.Field("unlockConditions", &QuestData::unlockConditions);
    type.Field("unlockArcane", &QuestData::unlockArcane);
    type.Field("rewardEquipment", &QuestData::rewardEquipment);
    type.Field("roomUpgrade", &QuestData::roomUpgrade);
    // By default the companion is empty and isVisible is false, so false alone doesn't tell a
    // hidden companion from an unused reward; the companion Ref does.
    type.Field("companionVisibilityReward", &QuestData::companionVisibilityReward);
    type.Field("forceWeapons", &QuestData::forceWeapons);
    type.Field("forceArmorSet", &QuestData::forceArmorSet);
    type.Field("forceCompanions", &QuestData::forceCompanions);
    // Needed because forcedWeaponType always holds a value, Sword by default, and so can't express
    // that nothing is forced. The forced lists and armour set do that by being empty.
    type.Field("forceWeaponType", &QuestData::forceWeaponType);
    type.Field("forcedWeaponType", &QuestData::forcedWeaponType);
}

} // namespace DM
