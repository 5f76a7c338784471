#pragma once
// BattleConfig: the complete set-up of one fight. Designers author test
// fights as assets (level and the two conditions serve only those); the
// battle scene builds one at run time from the hand-over and the avatar's gear.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastConditionType.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/QuestData.h"
#include "game/data/SnailCharmData.h"
#include "game/data/Weapon.h"
#include "game/data/WeaponType.h"
#include "game/state/TrackingData.h"

namespace DM {

class BattleConfig : public Engine::ScriptableObject {
    ENGINE_TYPE(BattleConfig, ScriptableObject)
public:
    Engine::Ref<BiomeData> biome;
    Engine::Ref<QuestData> quest;
    // Beast
    Engine::Ref<BeastIdentity> beast;
    int32_t level = 10;
    BeastConditionType strengthCondition = BeastConditionType::Anger;
    BeastConditionType weaknessCondition = BeastConditionType::Anger;
    // Items
    Engine::Ref<EssenceData> essence;
    std::vector<Engine::Ref<ConsumableData>> consumables;
    Engine::Ref<ArmorSetData> armorSet;
    std::vector<Engine::Ref<SnailCharmData>> snails;
    std::vector<Engine::Ref<CompanionData>> companions;
    // Equipment
    std::vector<Engine::Ref<Weapon>> weapons;
    WeaponType weaponType = WeaponType::Sword;

    // The run-time set-up of a fight (level and conditions stay unset): biome
    // and quest from the expedition; beast, essence and consumables from the
    // tracking record; the quest's forced set-up where it forces something,
    // else the avatar's gear. Forced weapons bring the first one's weapon
    // type; a quest that fixes only a weapon type fights with the avatar's
    // equipped weapons of that type. The caller owns the new instance.
    static std::shared_ptr<BattleConfig> Build(const std::shared_ptr<ExpeditionData>& expedition,
                                               const std::shared_ptr<TrackingData>& tracking,
                                               const std::shared_ptr<AvatarData>& avatar);
};

} // namespace DM
