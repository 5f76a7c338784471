#pragma once
// Avatar: the player's fighter. The fight joins it (fresh resources and
// stats each time), asks it to take its turn and ends through it when it
// dies. It drives one ability at a time through a fixed cycle on behalf of the
// weapon controller (ready, aim, start, shoot, end, unready), raising an
// awaitable event at each stage; it pushes itself out of whatever it overlaps
// at the start of its turn and after every shot; it keeps its status effects,
// consumables, companions and essence; and it turns damage into feedback.
//
// Its object also carries an Entity, a Projectile (the avatar flies when an
// ability moves it), an AvatarView and a PickupCollector; the first three are
// required components.
//
// Events raised without awaiting (status and consumable added and removed)
// run their handlers up to the first real wait; their faults stay with them.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Ease.h"
#include "game/battle/avatar/AvatarPhase.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"
#include "game/core/ShakeDefinition.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class AvatarView;
class BattleCompanion;
class Consumable;
class DamageRecord;
class DeathRecord;
class Entity;
class Essence;
class IndicatorView;
class PickupCollector;
class PlayerAbility;
class Projectile;
class ResourceChangeRecord;
class StatusEffect;
class WeaponViewController;

class Avatar : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Avatar, AddressableMonoBehaviour)
public:
    using AbilityEvent = AsyncCallback<Engine::Ref<PlayerAbility>>;
    using PlainEvent = AsyncCallback<>;
    using StatusEffectEvent = AsyncCallback<Engine::Ref<StatusEffect>>;
    using ConsumableEvent = AsyncCallback<Engine::Ref<Consumable>>;

    // Speed of the push-out, in world units per second of game time.
    static constexpr float kLeaveOverlapSpeed = 1000.0f;
    // The game clock's pause when damage gets through.
    static constexpr float kHitFreeze = 0.01f;
    // How far from the avatar the damage stamps appear.
    static constexpr float kStampDistance = 50.0f;

    Avatar();

    // Events
    std::shared_ptr<AbilityEvent> onAbilityReady;
    std::shared_ptr<AbilityEvent> onAbilityStart;
    std::shared_ptr<AbilityEvent> onAbilityEnd;
    std::shared_ptr<AbilityEvent> onAbilityUnready;
    std::shared_ptr<PlainEvent> onLeaveOverlapStart;
    std::shared_ptr<PlainEvent> onLeaveOverlapStop;
    // Raised without awaiting.
    std::shared_ptr<StatusEffectEvent> onStatusEffectAdded;
    std::shared_ptr<StatusEffectEvent> onStatusEffectRemoved;
    std::shared_ptr<ConsumableEvent> onConsumableAdded;
    std::shared_ptr<ConsumableEvent> onConsumableRemoved;
    // First thing of every turn.
    std::shared_ptr<PlainEvent> onResolveTurn;
    // Called synchronously with the new essence (or none).
    Engine::Action<Engine::Ref<Essence>> onEssenceChanged;

    // The turn controller equipped to the avatar; the controller sets it.
    Engine::Ref<WeaponViewController> weapon() const { return weapon_; }
    void weapon(Engine::Ref<WeaponViewController> value) { weapon_ = std::move(value); }

    // Gameplay
    int32_t startingHealth = 3;
    int32_t startingActions = 2;
    int32_t startingAmmo = 3;
    int32_t maxCharge = 50;
    // In steps; the pickup radius stat is applied to it.
    int32_t basePickupRadius = 1;
    // Polish
    // Camera shake when damage gets through.
    Engine::Ref<ShakeDefinition> damageShake;
    // Camera shake when an attack is wholly absorbed.
    Engine::Ref<ShakeDefinition> blockShake;
    Engine::Ref<IndicatorView> indicator;
    // Seconds of the advantage-intro move.
    float introDuration = 1.0f;
    Engine::Ease introEase = Engine::Ease::Linear;

    // Found on the object when it wakes.
    Engine::Ref<Entity> entity() const { return entity_; }
    Engine::Ref<Projectile> projectile() const { return projectile_; }
    Engine::Ref<AvatarView> view() const { return view_; }
    Engine::Ref<PickupCollector> pickupCollector() const { return pickupCollector_; }
    Engine::Ref<Essence> essence() const { return essence_; }

    // New at every JoinFight: whoever binds to them does so after it.
    std::shared_ptr<Resource> actions() const { return actions_; }
    std::shared_ptr<Resource> ammo() const { return ammo_; }
    std::shared_ptr<Resource> charge() const { return charge_; }
    std::shared_ptr<PlayerStat> damage() const { return damage_; }
    std::shared_ptr<PlayerStat> avatarSteps() const { return avatarSteps_; }
    std::shared_ptr<PlayerStat> projectileSteps() const { return projectileSteps_; }
    std::shared_ptr<PlayerStat> essenceActivations() const { return essenceActivations_; }
    std::shared_ptr<PlayerStat> pickupRadius() const { return pickupRadius_; }

    // The grid direction LeaveOverlap chose; (0, 0) while none.
    Engine::Vector2 leaveOverlapDir() const { return leaveOverlapDir_; }
    AvatarPhase phase() const { return phase_; }
    bool isAiming() const { return isAiming_; }

    // What the current ability aims and shoots; JoinFight makes it [projectile].
    Engine::List<Engine::Ref<Projectile>> aimedProjectiles;
    Engine::List<Engine::Ref<BattleCompanion>> companions;
    // The readied ability, or none.
    Engine::Ref<PlayerAbility> currentAbility;
    // Active, in order of creation.
    Engine::List<Engine::Ref<StatusEffect>> statusEffects;
    // The shots ResolveShoot waits for.
    Engine::List<Engine::Task<>> shootTasks;
    Engine::List<Engine::Ref<Consumable>> consumables;

    bool isAlive() const;
    bool isResolvingTurn() const { return phase_ == AvatarPhase::ResolvingTurn; }
    bool isLeavingOverlap() const { return phase_ == AvatarPhase::LeavingOverlap; }

    // The avatars enabled now, for the whole program (beast attacks choose from them).
    static Engine::List<Engine::Ref<Avatar>>& enabledAvatars();

    // Fresh resources and stats, the aimed list reset to the own projectile,
    // the damage and death handlers added. The health maximum is set (and the
    // amount with it) within the call; its events are not awaited.
    void JoinFight();
    // Removes the damage and death handlers.
    void LeaveFight();
    // Moves to the target with the intro's tween, between the view's
    // start-move and side-stop triggers.
    Engine::Task<> PlayAdvantageIntro(Engine::Vector2 target);
    // The whole player turn, through the weapon controller.
    Engine::Task<> ResolveTurn();
    // Pushes the avatar out of whatever it overlaps (GameSettings.avatarOverlapLayers).
    Engine::Task<> LeaveOverlap();

    Engine::Task<> ReadyAbility(Engine::Ref<PlayerAbility> ability);
    // Nothing unless the ability is the current one.
    Engine::Task<> UnreadyAbility(Engine::Ref<PlayerAbility> ability);
    // Aims every aimed projectile with the current ability's steps.
    Engine::Task<> AimProjectiles(Engine::Vector2 direction);
    Engine::Task<> StopAiming();
    Engine::Task<> StartAbility();
    // Flies every aimed projectile at once, waits for them and for every shot
    // added meanwhile, then leaves overlaps. A faulted shot faults it.
    Engine::Task<> ResolveShoot(float speedBoost);
    Engine::Task<> EndAbility();
    // A shot launched during another shot; ResolveShoot waits for it too.
    void AddShootTask(Engine::Task<> shot);

    // A new instance of the prefab under the avatar, or the existing status of
    // the same type with the amount merged by its duplicate rule.
    Engine::Ref<StatusEffect> AddStatusEffect(Engine::Ref<StatusEffect> prefab, int32_t amount);
    void RemoveStatusEffect(Engine::Ref<StatusEffect> effect);
    // The first status of exactly this type (a subclass does not match), or none.
    Engine::Ref<StatusEffect> GetStatusEffectOfType(const Engine::TypeInfo& type) const;
    template <class T>
    Engine::Ref<T> GetStatusEffectOfType() const {
        return GetStatusEffectOfType(Engine::TypeOf<T>()).template As<T>();
    }

    // Replaces the essence (the old one is destroyed); none is allowed.
    void SetEssence(Engine::Ref<Essence> essence);
    void AddConsumable(Engine::Ref<Consumable> prefab);
    void RemoveConsumable(Engine::Ref<Consumable> consumable);
    void AddCompanion(Engine::Ref<BattleCompanion> companion);

    // Editor aid: the base pickup radius as a cyan circle.
    void OnDrawGizmos();

    // Handlers of the entity and of the consumables' uses.
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> record);
    void OnDied(std::shared_ptr<DeathRecord> record);
    void OnConsumableUsesZero(std::shared_ptr<ResourceChangeRecord> record);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyAbilityCollision(const Engine::Ref<PlayerAbility>& ability);
    void RemoveAbilityCollision(const Engine::Ref<PlayerAbility>& ability);
    // Any collider of the overlap layers within `radius` of the point.
    static bool Overlaps(Engine::Vector2 point, float radius, int32_t mask);
    // Where the search for a free direction gives up.
    static float SearchLimit();

    Engine::Ref<WeaponViewController> weapon_;
    Engine::Ref<Entity> entity_;
    Engine::Ref<Projectile> projectile_;
    Engine::Ref<AvatarView> view_;
    Engine::Ref<PickupCollector> pickupCollector_;
    Engine::Ref<Essence> essence_;
    std::shared_ptr<Resource> actions_;
    std::shared_ptr<Resource> ammo_;
    std::shared_ptr<Resource> charge_;
    std::shared_ptr<PlayerStat> damage_;
    std::shared_ptr<PlayerStat> avatarSteps_;
    std::shared_ptr<PlayerStat> projectileSteps_;
    std::shared_ptr<PlayerStat> essenceActivations_;
    std::shared_ptr<PlayerStat> pickupRadius_;
    Engine::Vector2 leaveOverlapDir_;
    AvatarPhase phase_ = AvatarPhase::Idle;
    bool isAiming_ = false;
};

} // namespace DM
