#pragma once
// BattleSetup: the battle scene's entry. On the scene hand-over it autosaves
// the battle, builds the fight's configuration from the hand-over records and
// the player's gear, loads every prefab the fight needs into the battle
// asset group and hands the filled set-up data to the fight manager. An
// advantage fight then gets its charge bonus. Execute is also the debug test
// fight's entry, with a designer-made configuration.
#include <cstdint>
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/Resource.h"
#include "game/core/SceneData.h"
#include "game/data/WeaponType.h"
#include "game/state/BattleConfig.h"

namespace DM {

class BattleSetup : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(BattleSetup, MonoBehaviour)
public:
    // Share of the charge maximum an advantage fight adds (to the current amount).
    static constexpr float kAdvantageChargeShare = 0.2f;

    BattleSetup() = default;

    // Designer-set.
    Engine::AssetReferenceGameObject avatarPrefab;
    // Weapon Choice: the scene's controller of each weapon type.
    Engine::Ref<WeaponViewController> swordViewController;
    Engine::Ref<WeaponViewController> bowViewController;
    Engine::Ref<WeaponViewController> daggerViewController;
    Engine::Ref<WeaponViewController> hammerViewController;
    Engine::Ref<WeaponViewController> spellbookViewController;

    // The scene entry: runs the whole set-up; a failure is logged and no fight starts.
    void OnReceivedData(std::shared_ptr<SceneData> sceneData) override;
    // Loads what the fight needs and starts it; completes when StartFight has.
    // The scene data must hold a TrackingData and the weapon type be 0 to 4.
    Engine::Task<> Execute(Engine::Ref<BattleConfig> config, int32_t opening, std::shared_ptr<SceneData> sceneData);

    // The controller of a weapon type; ArgumentOutOfRangeException outside 0 to 4.
    Engine::Ref<WeaponViewController> ControllerFor(WeaponType type) const;

    // Adds floor(amount + share * max) to the avatar's charge, past its maximum.
    static void GrantAdvantageCharge(const std::shared_ptr<Resource>& charge);

private:
    // Activates the chosen controller's object (its HUD) and deactivates the other weapons'.
    void ShowOnlyController(const Engine::Ref<WeaponViewController>& chosen) const;
    Engine::Task<> ReceiveData(std::shared_ptr<SceneData> sceneData);
};

} // namespace DM
