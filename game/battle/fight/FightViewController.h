#pragma once
// FightViewController: the battle scene's HUD and camera fit. When the fight
// starts it binds every HUD view to the beast and the avatar; it fits the
// world camera so that the arena exactly fills the playfield rectangle (at
// the fight's start and whenever the fight's arena is set up again); it
// flashes a full-screen overlay when the avatar is hit, and at the fight's
// end it shows the end alert before the results.
//
// The damage flash is keyed on the attempted amount, so a hit fully absorbed
// by block still flashes; a newer flash supersedes a running one through
// flashCounter. The controller subscribes to the events of its designer-set
// fight manager and that manager's arena when it is enabled (none without a
// manager) and leaves the same ones when disabled.
#include <cstdint>
#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/FightOverView.h"
#include "game/battle/fight/FightView.h"
#include "game/core/ResourceView.h"
#include "game/core/WorldCamera.h"
#include "game/dialogue/BeastStatsView.h"

namespace DM {

class Arena;
class ArmorInfoListView;
class CompanionsView;
class DamageRecord;
class Entity;
class EssenceView;
class FightManager;
class StatusEffectListView;
class TileModifierListView;

class FightViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(FightViewController, MonoBehaviour)
public:
    // Seconds of the damage flash.
    static constexpr float FlashDuration = 0.75f;

    FightViewController() = default;

    // The live controller, set when it wakes; null while none lives.
    static Engine::Ref<FightViewController> instance;

    // Serialized, in this order.
    Engine::Ref<FightView> view;
    Engine::Ref<Engine::RectTransform> canvasTransform;
    Engine::Ref<Engine::CanvasGroup> damageFlashGroup;
    // Beast.
    Engine::Ref<BeastStatsView> beastView;
    Engine::Ref<ResourceView> fleeView;
    // Parent of the condition bars; each direct child with a bar is bound.
    Engine::Ref<Engine::Transform> beastConditionViewParent;
    Engine::Ref<TileModifierListView> beastTileModifiersView;
    // Player.
    Engine::Ref<EssenceView> essenceView;
    Engine::Ref<CompanionsView> companionsView;
    Engine::Ref<StatusEffectListView> statusEffectListView;
    Engine::Ref<ArmorInfoListView> armorInfoListView;
    Engine::Ref<ResourceView> healthDisplay;
    Engine::Ref<ResourceView> healthDelayDisplay;
    Engine::Ref<ResourceView> blockDisplay;
    Engine::Ref<ResourceView> chargeDisplay;
    // External pointers.
    Engine::Ref<WorldCamera> worldCamera;
    Engine::Ref<FightManager> fightManager;
    Engine::Ref<FightOverView> fightOverView;

    // Damage flashes started.
    int32_t flashCounter = 0;

    // Binds the HUD to the fight manager's beast and avatar.
    void OnFightStart();
    // Shows the end alert, then stops flashing on the avatar's hits.
    Engine::Task<> OnFightEnd(EndCondition condition);
    // Fits the world camera so that the arena's width fills the playfield's
    // width and the arena's centre sits at the playfield's centre. An arena
    // width of 0 leaves the camera alone.
    void AlignCameraToArena();
    void OnAvatarDamaged(std::shared_ptr<DamageRecord> record);
    // One step per frame on engine time; the last frame drawn has alpha 0.
    Engine::Coroutine FlashDamageCo();

protected:
    // A second controller removes its object and keeps the first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LeaveAvatar();

    // What OnEnable subscribed to, left by OnDisable.
    Engine::Ref<FightManager> subscribedManager_;
    Engine::Ref<Arena> subscribedArena_;
    // The avatar entity whose hits flash the overlay.
    Engine::Ref<Entity> avatarEntity_;
};

} // namespace DM
