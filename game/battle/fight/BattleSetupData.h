/*
 * Carries the results of the set-up's loads to the fight manager in one shared record without
 * behaviour of its own. The set-up writes the known values directly, and the load callbacks write
 * the prefabs later, so readers must wait until the asset group has loaded.
 */
#pragma once
// BattleSetupData: everything the fight manager needs to start one fight,
// filled by the battle set-up as its loads arrive.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/IntroMode.h"
#include "game/core/SceneData.h"
#include "game/data/BeastAppearanceData.h"
#include "game/data/BiomeData.h"
#include "game/data/Mote.h"
#include "game/dialogue/TutorialController.h"
#include "game/state/BeastStats.h"

namespace DM {

class BattleSetupData {
public:
    using PrefabList = std::vector<Engine::Ref<Engine::GameObject>>;
    using MotePrefabs = Engine::Dictionary<Mote, Engine::Ref<Engine::GameObject>>;

    BattleSetupData() = default;

    std::shared_ptr<SceneData> sceneData;
    Engine::Ref<BiomeData> biome;
    // The Avatar component found on the loaded prefab, not its game object.
    Engine::Ref<Avatar> avatarPrefab;
    // A live object of the battle scene, unlike the prefabs around it.
    Engine::Ref<WeaponViewController> weaponViewController;
    Engine::Ref<Engine::GameObject> essencePrefab;
    Engine::Ref<Engine::GameObject> beastPrefab;
    // Appended in the order the loads complete.
    std::shared_ptr<PrefabList> consumablePrefabs = std::make_shared<PrefabList>();
    // Created with the record, so callbacks can append without a null check and a fight without
    // snails has an empty list.
    std::shared_ptr<PrefabList> snailPrefabs = std::make_shared<PrefabList>();
    std::shared_ptr<PrefabList> companionPrefabs = std::make_shared<PrefabList>();
    std::shared_ptr<MotePrefabs> motePrefabs = std::make_shared<MotePrefabs>();
    Engine::Ref<Engine::GameObject> armorSetPrefab;
    std::shared_ptr<BeastStats> beastStats;
    Engine::Ref<BeastAppearanceData> beastAppearance;
    Engine::Ref<Engine::GameObject> arenaBackgroundPrefab;
    int32_t opening = static_cast<int32_t>(IntroMode::Standard);
    // Null unless the fight's quest brings a tutorial.
    Engine::Ref<TutorialController> tutorialPrefab;
};

} // namespace DM
