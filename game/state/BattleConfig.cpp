/*
 * Merges an expedition, a tracking record and the avatar's gear into one new fight set-up. The
 * checks on the arguments and the gear come first, so a refused call creates no instance. The
 * weapon type is settled before the weapons, because the gear is asked for the weapons of that
 * type.
 */
#include "game/state/BattleConfig.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(BattleConfig, "DM") {
    type.Field("biome", &BattleConfig::biome);
    type.Field("quest", &BattleConfig::quest);
    type.Field("beast", &BattleConfig::beast);
    type.Field("level", &BattleConfig::level);
    type.Field("strengthCondition", &BattleConfig::strengthCondition);
    type.Field("weaknessCondition", &BattleConfig::weaknessCondition);
    type.Field("essence", &BattleConfig::essence);
    type.Field("consumables", &BattleConfig::consumables);
    type.Field("armorSet", &BattleConfig::armorSet);
    type.Field("snails", &BattleConfig::snails);
    type.Field("companions", &BattleConfig::companions);
    type.Field("weapons", &BattleConfig::weapons);
    type.Field("weaponType", &BattleConfig::weaponType);
}

std::shared_ptr<BattleConfig> BattleConfig::Build(const std::shared_ptr<ExpeditionData>& expedition,
                                                  const std::shared_ptr<TrackingData>& tracking,
                                                  const std::shared_ptr<AvatarData>& avatar) {
    if (!expedition || !tracking || !avatar) {
        throw Engine::ArgumentNullException("A fight needs its expedition, its tracking record and the avatar.");
    }
    const std::shared_ptr<AvatarEquipmentData>& gear = avatar->equipmentData;
    if (!gear) throw Engine::NullReferenceException("The avatar has no equipment data.");

    // Build assigns neither level nor the two conditions, so they keep the header's 10 and Anger.
    auto config = Engine::ScriptableObject::CreateInstance<BattleConfig>();
    config->biome = expedition->biome();
    config->quest = expedition->quest;
    config->beast = tracking->beast;
    config->essence = tracking->essence;
    config->consumables = tracking->consumables;

    // Null for an expedition without a quest, so each use below tests it first and otherwise takes
    // the avatar's own choice.
    const QuestData* quest = config->quest.get();
    config->weaponType = quest && quest->forceWeaponType ? quest->forcedWeaponType : gear->selectedWeapon();
    if (quest && !quest->forceWeapons.empty()) {
        config->weapons = quest->forceWeapons;
        // Overrides the type chosen above: if the quest forces type A but its first listed weapon
        // is of type B, the fight uses B.
        config->weaponType = quest->forceWeapons.front()->weaponType();
    } else {
        // No entry for the type gives an empty list, not an error.
        config->weapons = gear->GetEquippedWeapons(config->weaponType).value_or(std::vector<Engine::Ref<Weapon>>{});
    }
    config->armorSet = quest && quest->forceArmorSet != nullptr ? quest->forceArmorSet : gear->equippedArmorSet();
    // Snails come from the gear even when a quest forces the rest.
    config->snails = gear->equippedSnails().ToArray();
    if (quest && !quest->forceCompanions.empty()) {
        config->companions = quest->forceCompanions;
    } else {
        config->companions = avatar->selectedCompanions.ToArray();
    }
    return config;
}

} // namespace DM
