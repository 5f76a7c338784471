/*
 * Connects the fight's model to its HUD. While enabled, the controller listens to the manager's
 * start and end events and to the arena's setup event. The start event hands the beast, avatar and
 * rampage counter to the sub-views and hooks the avatar entity's damage event, which drives a
 * screen flash. The end event plays the closing overlay and then drops that hook. Arena setup
 * refits the world camera so that the arena's width fills the playfield.
 */
#include "game/battle/fight/FightViewController.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastConditionView.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BeastIdentity.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(FightViewController, "DM") {
    type.Field("view", &FightViewController::view);
    type.Field("canvasTransform", &FightViewController::canvasTransform);
    type.Field("damageFlashGroup", &FightViewController::damageFlashGroup);
    type.Field("beastView", &FightViewController::beastView);
    type.Field("fleeView", &FightViewController::fleeView);
    type.Field("beastConditionViewParent", &FightViewController::beastConditionViewParent);
    type.Field("beastTileModifiersView", &FightViewController::beastTileModifiersView);
    type.Field("essenceView", &FightViewController::essenceView);
    type.Field("companionsView", &FightViewController::companionsView);
    type.Field("statusEffectListView", &FightViewController::statusEffectListView);
    type.Field("armorInfoListView", &FightViewController::armorInfoListView);
    type.Field("healthDisplay", &FightViewController::healthDisplay);
    type.Field("healthDelayDisplay", &FightViewController::healthDelayDisplay);
    type.Field("blockDisplay", &FightViewController::blockDisplay);
    type.Field("chargeDisplay", &FightViewController::chargeDisplay);
    type.Field("worldCamera", &FightViewController::worldCamera);
    type.Field("fightManager", &FightViewController::fightManager);
    type.Field("fightOverView", &FightViewController::fightOverView);
}

Engine::Ref<FightViewController> FightViewController::instance;

namespace {
using StartHandler = AsyncCallback<>::SyncHandler;
using EndHandler = AsyncCallback<EndCondition>::AsyncHandler;
using DamageHandler = Engine::Delegate<void(std::shared_ptr<DamageRecord>)>;
using SetupHandler = Engine::Action<>::Handler;
} // namespace

// A second controller destroys its own game object and returns before touching instance, so the
// first one stays registered.
void FightViewController::Awake() {
    if (instance && instance.get() != this) {
        Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    instance = Engine::Ref<FightViewController>(this);
}

void FightViewController::OnEnable() {
    // The manager and arena are remembered as they were at subscription, so OnDisable removes the
    // handlers from the same objects even if the public fields have been reassigned meanwhile.
    subscribedManager_ = fightManager;
    if (!subscribedManager_) return;
    subscribedManager_->onFightStart->Add(StartHandler(this, &FightViewController::OnFightStart));
    subscribedManager_->onFightEnd->Add(EndHandler(this, &FightViewController::OnFightEnd));
    subscribedArena_ = subscribedManager_->arena;
    if (subscribedArena_)
        subscribedArena_->onArenaSetup += SetupHandler(this, &FightViewController::AlignCameraToArena);
}

void FightViewController::OnDisable() {
    if (FightManager* manager = subscribedManager_.unchecked()) {
        // Each removal builds a handler from the same object and method that OnEnable added; the
        // two lists have to stay in step.
        manager->onFightStart->Remove(StartHandler(this, &FightViewController::OnFightStart));
        manager->onFightEnd->Remove(EndHandler(this, &FightViewController::OnFightEnd));
    }
    if (Arena* arena = subscribedArena_.unchecked())
        arena->onArenaSetup -= SetupHandler(this, &FightViewController::AlignCameraToArena);
    subscribedManager_ = nullptr;
    subscribedArena_ = nullptr;
}

void FightViewController::OnDestroy() {
    LeaveAvatar();
    // A rejected duplicate is destroyed too, and the comparison keeps it from clearing the
    // reference to the surviving controller.
    if (instance.unchecked() == this) instance = nullptr;
}

// Beast, avatar and flee must already be set on the manager when the event fires, because they are
// dereferenced or passed on here without a check.
void FightViewController::OnFightStart() {
    FightManager& manager = *fightManager;
    const Engine::Ref<Battle::Beast>& beast = manager.beast();
    const Engine::Ref<Avatar>& avatar = manager.avatar();

    const int32_t bars = beastConditionViewParent->childCount();
    for (int32_t i = 0; i < bars; ++i) {
        Engine::Ref<BeastConditionView> bar = beastConditionViewParent->GetChild(i)->GetComponent<BeastConditionView>();
        // Children of the parent that carry no condition view are skipped, so other objects may
        // sit among the bars.
        if (bar) bar->SetBeast(beast);
    }
    beastTileModifiersView->SetBeast(beast);
    const Engine::Ref<BeastIdentity>& identity = beast->identity;
    beastView->SetBeastStats(identity->displayName, beast->stats(), identity->element, true);
    fleeView->SetResource(manager.flee());

    // Dropping the previous entity first keeps a repeated start from leaving a handler on the
    // former avatar.
    LeaveAvatar();
    avatarEntity_ = avatar->entity();
    avatarEntity_->onDamaged->Add(DamageHandler(this, &FightViewController::OnAvatarDamaged));

    healthDisplay->SetResource(avatarEntity_->health());
    healthDelayDisplay->SetResource(avatarEntity_->health());
    blockDisplay->SetResource(avatarEntity_->block());
    chargeDisplay->SetResource(avatar->charge());

    statusEffectListView->SetAvatar(avatar);
    armorInfoListView->SetAvatar(avatar);
    companionsView->Init(avatar);
    essenceView->SetAvatar(avatar);
}

// The damage hook outlasts the overlay's alert, so hits that land while it plays can still flash.
Engine::Task<> FightViewController::OnFightEnd(EndCondition condition) {
    Engine::Task<> shown = fightOverView->Show(condition);
    co_await shown;
    LeaveAvatar();
}

// Clearing the reference makes repeated calls harmless, which matters as fight start, fight end
// and destruction all come through here.
void FightViewController::LeaveAvatar() {
    if (Entity* entity = avatarEntity_.unchecked())
        entity->onDamaged->Remove(DamageHandler(this, &FightViewController::OnAvatarDamaged));
    avatarEntity_ = nullptr;
}

void FightViewController::AlignCameraToArena() {
    if (!fightManager || !fightManager->arena)
        throw Engine::NullReferenceException("The fight view '" + name() +
                                             "' needs its fight manager and arena to fit the camera.");
    const float arenaWidth = fightManager->arena->width();
    // A zero width would give an orthographic size of 0, so the camera keeps its current framing.
    if (arenaWidth == 0.0f) return;

    Engine::RectTransform& playfield = *view->playfield;
    const Engine::Rect field = playfield.rect();
    const float canvasWidth = canvasTransform->rect().width();
    if (field.width() == 0.0f || canvasWidth == 0.0f) {
        Engine::Debug::LogError("The fight view cannot fit the camera to a playfield or canvas of no width.", this);
        return;
    }
    // The playfield's centre, from its parent's space through world space
    // into the canvas's space.
    Engine::Vector3 centre(field.center().x, field.center().y, 0.0f);
    // Scale, then rotation, then translation: with scale 2, no rotation, a local centre of 50 and
    // a position of 100, the centre lies at 200 in the parent.
    Engine::Vector3 inParent = playfield.localPosition() +
                               playfield.localRotation() * Engine::Vector3::Scale(playfield.localScale(), centre);
    Engine::Vector3 world = playfield.parent() ? playfield.parent()->TransformPoint(inParent) : inParent;
    const Engine::Vector3 c = canvasTransform->InverseTransformPoint(world);

    // The canvas must span more world than the arena by the ratio of canvas to playfield. An arena
    // of 10 on a 1200-wide playfield in a 1920-wide canvas gives visible = 16 and units = 16 /
    // 1920, or 1/120 world unit per canvas unit.
    const float visible = arenaWidth * canvasWidth / field.width();
    const float units = visible / canvasWidth;
    Engine::Camera& camera = *worldCamera->camera;
    // The size is half the visible height: 16 wide at an aspect of 16:9 is 9 high, hence 4.5.
    camera.orthographicSize(visible / camera.aspect() * 0.5f);
    // The camera moves against the playfield's offset, which shifts the picture toward it: a
    // centre at x = -240 puts the camera at x = 2.
    worldCamera->position(Engine::Vector2(-c.x * units, -c.y * units));
}

void FightViewController::OnAvatarDamaged(std::shared_ptr<DamageRecord> record) {
    // The avatar hook isn't removed by OnDisable, so damage can arrive while this component is
    // disabled; no coroutine is started then, nor for hits of zero or less.
    if (!isActiveAndEnabled() || !record || record->damage <= 0) return;
    StartCoroutine(FlashDamageCo());
}

Engine::Coroutine FightViewController::FlashDamageCo() {
    // Each flash takes a new number. If run 2 starts during run 1, run 1 finds the counter at 2
    // when it resumes and exits before writing alpha again, so the two don't fight over the group.
    const int32_t run = ++flashCounter;
    float elapsed = 0.0f;
    while (true) {
        elapsed += Engine::Time::deltaTime();
        // Clamping makes the last step use t = 1 exactly, however far the frame overshoots the
        // duration; that alpha is written before the exit test.
        const float t = Engine::Mathf::Clamp01(elapsed / FlashDuration);
        damageFlashGroup->alpha(1.0f - Kelmo::ZeRere::SmoothOut(t));
        co_yield nullptr;
        if (flashCounter != run || elapsed >= FlashDuration) co_return;
    }
}

} // namespace DM
