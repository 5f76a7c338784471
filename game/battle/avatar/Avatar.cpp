/*
 * Carries the avatar through a fight. JoinFight builds fresh resources and statistics and
 * subscribes to the entity; after that, abilities are readied, aimed and shot through the shared
 * aimedProjectiles list, and each shoot ends by moving the avatar out of whatever it overlaps. An
 * ability must be readied before aiming, and unreadying it undoes its listeners and collision
 * changes. Nearly every step can suspend, so events and abilities are copied into locals before an
 * await, as the members may change meanwhile.
 */
#include "game/battle/avatar/Avatar.h"

// Sections: registration and set-up; joining a fight and the turn; the
// ability cycle; shooting; leaving overlaps; status effects, essence,
// consumables and companions; damage and death; the advantage intro.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Gizmos.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweener.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/IndicatorView.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/battle/fight/World.h"
#include "game/core/KeShake.h"
#include "game/core/KeStampManager.h"
#include "game/core/ResourceChangeRecord.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(Avatar, "DM") {
    type.Requires<Entity>();
    type.Requires<Projectile>();
    type.Requires<AvatarView>();
    type.Field("startingHealth", &Avatar::startingHealth);
    type.Field("startingActions", &Avatar::startingActions);
    type.Field("startingAmmo", &Avatar::startingAmmo);
    type.Field("maxCharge", &Avatar::maxCharge);
    type.Field("basePickupRadius", &Avatar::basePickupRadius);
    type.Field("damageShake", &Avatar::damageShake);
    type.Field("blockShake", &Avatar::blockShake);
    type.Field("indicator", &Avatar::indicator);
    type.Field("introDuration", &Avatar::introDuration);
    type.Field("introEase", &Avatar::introEase);
}

namespace {

const char* const kBlockedText = "Blocked";

// The overlap tests work in the plane, so z is dropped.
Vector2 Flat(Vector3 v) { return Vector2(v.x, v.y); }

}  // namespace

// ---------------------------------------------------------------------------
// Registration and set-up

Avatar::Avatar()
    : onAbilityReady(std::make_shared<AbilityEvent>()),
      onAbilityStart(std::make_shared<AbilityEvent>()),
      onAbilityEnd(std::make_shared<AbilityEvent>()),
      onAbilityUnready(std::make_shared<AbilityEvent>()),
      onLeaveOverlapStart(std::make_shared<PlainEvent>()),
      onLeaveOverlapStop(std::make_shared<PlainEvent>()),
      onStatusEffectAdded(std::make_shared<StatusEffectEvent>()),
      onStatusEffectRemoved(std::make_shared<StatusEffectEvent>()),
      onConsumableAdded(std::make_shared<ConsumableEvent>()),
      onConsumableRemoved(std::make_shared<ConsumableEvent>()),
      onResolveTurn(std::make_shared<PlainEvent>()) {}

// A function-local static is built on first use, so the list exists however early an avatar is
// enabled. OnEnable and OnDisable keep it in step with the enabled avatars.
Engine::List<Ref<Avatar>>& Avatar::enabledAvatars() {
    static Engine::List<Ref<Avatar>> avatars;
    return avatars;
}

void Avatar::Awake() {
    entity_ = GetComponent<Entity>();
    projectile_ = GetComponent<Projectile>();
    view_ = GetComponent<AvatarView>();
    // Not among the required components above, so this one may be null.
    pickupCollector_ = GetComponent<PickupCollector>();
}

void Avatar::OnEnable() { enabledAvatars().Add(Ref<Avatar>(this)); }

void Avatar::OnDisable() { enabledAvatars().Remove(Ref<Avatar>(this)); }

// Reads the entity found in Awake, so it must not be called before then.
bool Avatar::isAlive() const { return entity_->isAlive(); }

void Avatar::OnDrawGizmos() {
    Engine::Gizmos::color(Engine::Color(0.0f, 1.0f, 1.0f, 1.0f));
    // Draws the serialized base radius at 200 world units per step, so a radius of 1 shows as 200.
    // Changes made through the pickupRadius_ statistic are not shown.
    Engine::Gizmos::DrawWireSphere(transform()->position(), static_cast<float>(basePickupRadius) * 200.0f);
    // The gizmo colour is shared drawing state, so it is set back to white for whatever draws
    // next.
    Engine::Gizmos::color(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// ---------------------------------------------------------------------------
// Joining a fight and the turn

void Avatar::JoinFight() {
    indicator->Hide();
    // Not awaited: the amount is set within the call, the events follow on their own.
    std::shared_ptr<Resource> health = entity_->health();
    Engine::Discard(health->SetMax(startingHealth, ResourceMaxBehaviour::SetToMax));

    // New objects replace those of an earlier fight, so handlers and raised maxima on the old ones
    // do not carry over. Actions and ammo start full, while charge starts at 0 and can rise to
    // maxCharge. Anything that changes these resources has to wait until this point.
    actions_ = std::make_shared<Resource>(startingActions, startingActions, true);
    ammo_ = std::make_shared<Resource>(startingAmmo, startingAmmo, true);
    charge_ = std::make_shared<Resource>(0, maxCharge, false);

    // Fresh statistics carry no modifiers, so armour effects must add theirs after joining.
    damage_ = std::make_shared<PlayerStat>();
    avatarSteps_ = std::make_shared<PlayerStat>();
    projectileSteps_ = std::make_shared<PlayerStat>();
    essenceActivations_ = std::make_shared<PlayerStat>();
    pickupRadius_ = std::make_shared<PlayerStat>();

    // Each fight starts with just the avatar's own projectile aimed.
    aimedProjectiles.Clear();
    aimedProjectiles.Add(projectile_);

    // The damage handler is asynchronous because it waits out the hit freeze; the death handler
    // does its work within the call. LeaveFight has to name the same kinds and methods to take
    // them off.
    entity_->onDamaged->Add(Entity::DamageEvent::AsyncHandler(this, &Avatar::OnDamaged));
    entity_->onDie->Add(Entity::DeathEvent::SyncHandler(this, &Avatar::OnDied));
}

void Avatar::LeaveFight() {
    entity_->onDamaged->Remove(Entity::DamageEvent::AsyncHandler(this, &Avatar::OnDamaged));
    entity_->onDie->Remove(Entity::DeathEvent::SyncHandler(this, &Avatar::OnDied));
}

Engine::Task<> Avatar::ResolveTurn() {
    // The local pointer keeps the event alive while its handlers are awaited.
    std::shared_ptr<PlainEvent> turnEvent = onResolveTurn;
    Engine::Task<> announced = turnEvent->Invoke();
    co_await announced;

    // Set after the announcement has finished, so its listeners still see the previous phase.
    phase_ = AvatarPhase::ResolvingTurn;
    indicator->Show();
    // Read after the announcement too, so a weapon equipped by a listener is the one that takes
    // the turn.
    Ref<WeaponViewController> controller = weapon_;
    if (!controller) throw Engine::NullReferenceException("Avatar.ResolveTurn: no weapon controller is equipped.");
    Engine::Task<> turn = controller->ResolveTurn();
    co_await turn;
    indicator->Hide();
    phase_ = AvatarPhase::Idle;
}

// ---------------------------------------------------------------------------
// The ability cycle

Engine::Task<> Avatar::ReadyAbility(Ref<PlayerAbility> ability) {
    // Set before the event, so listeners can already read the new ability from the avatar.
    currentAbility = ability;
    ability->StartListeners();
    std::shared_ptr<AbilityEvent> event = onAbilityReady;
    Engine::Task<> readied = event->Invoke(ability);
    co_await readied;
    // Applied after the listeners are done, so a projectile they add to aimedProjectiles is
    // covered as well.
    ApplyAbilityCollision(ability);
}

Engine::Task<> Avatar::UnreadyAbility(Ref<PlayerAbility> ability) {
    // Only the current ability can be unreadied; null, a stale ability or a repeated call does
    // nothing.
    if (!ability || ability != currentAbility) co_return;
    // Cleared before the first await, so a second call during the event stops at the check above.
    // The event carries an empty reference, and the clean-up below works from the parameter
    // instead.
    currentAbility = nullptr;
    std::shared_ptr<AbilityEvent> event = onAbilityUnready;
    Engine::Task<> unreadied = event->Invoke(Ref<PlayerAbility>());
    co_await unreadied;
    ability->StopListeners();
    RemoveAbilityCollision(ability);
}

Engine::Task<> Avatar::StartAbility() {
    indicator->Hide();
    std::shared_ptr<AbilityEvent> event = onAbilityStart;
    // Listeners all receive the ability that was current at the start, even if the member changes
    // while they run.
    Ref<PlayerAbility> ability = currentAbility;
    Engine::Task<> started = event->Invoke(ability);
    co_await started;
}

Engine::Task<> Avatar::EndAbility() {
    // The indicator comes back before the listeners run. currentAbility is left in place;
    // UnreadyAbility is what clears it.
    indicator->Show();
    std::shared_ptr<AbilityEvent> event = onAbilityEnd;
    Ref<PlayerAbility> ability = currentAbility;
    Engine::Task<> ended = event->Invoke(ability);
    co_await ended;
}

void Avatar::ApplyAbilityCollision(const Ref<PlayerAbility>& ability) {
    const std::shared_ptr<PlayerAbilityProjectile>& settings = ability->projectileData;
    if (!settings->doesModifyCollision) return;
    // Each aimed projectile gets the ability's own modifier object, the same one
    // RemoveAbilityCollision passes back to take it off.
    for (const Ref<Projectile>& aimed : aimedProjectiles) aimed->collision->AddModifier(settings->collisionModifier);
}

void Avatar::RemoveAbilityCollision(const Ref<PlayerAbility>& ability) {
    const std::shared_ptr<PlayerAbilityProjectile>& settings = ability->projectileData;
    if (!settings->doesModifyCollision) return;
    for (const Ref<Projectile>& aimed : aimedProjectiles) aimed->collision->RemoveModifier(settings->collisionModifier);
}

Engine::Task<> Avatar::AimProjectiles(Vector2 direction) {
    if (!currentAbility) {
        // Leaves isAiming_ and the projectiles untouched.
        Engine::Debug::LogError("Avatar.AimProjectiles: no ability is readied, so nothing is aimed.", this);
        co_return;
    }
    for (const Ref<Projectile>& aimed : aimedProjectiles) {
        // Refilled before each aim, so aiming again starts from the ability's full step count and
        // not from what the last aim left.
        aimed->stepsRemaining = currentAbility->steps();
        Ref<PlayerAbility> ability = currentAbility;
        Engine::Task<> aiming = aimed->Aim(direction, ability);
        co_await aiming;
    }
    // Becomes true only after the last projectile has been aimed, not while the loop is still
    // waiting.
    isAiming_ = true;
}

Engine::Task<> Avatar::StopAiming() {
    for (const Ref<Projectile>& aimed : aimedProjectiles) {
        Engine::Task<> stopped = aimed->StopAiming();
        co_await stopped;
    }
    isAiming_ = false;
}

// ---------------------------------------------------------------------------
// Shooting

Engine::Task<> Avatar::ResolveShoot(float speedBoost) {
    // Unlike AimProjectiles, a missing ability is only logged and the shots still go out.
    if (!currentAbility) Engine::Debug::LogError("Avatar.ResolveShoot: no ability is readied; shooting anyway.", this);
    isAiming_ = false;
    // Drops the tasks of the previous shoot, so they are not joined again.
    shootTasks.Clear();
    for (const Ref<Projectile>& aimed : aimedProjectiles) {
        Engine::Task<> shot = aimed->Shoot(entity_, speedBoost);
        // Stored, not awaited, so one projectile does not hold up the next.
        shootTasks.Add(shot);
    }
    // Join everything listed, then look again: shots launched during other
    // shots were added meanwhile. Every listed shot is joined at least once,
    // so a shot that failed at once still fails the whole.
    for (;;) {
        // With one aimed shot that launches two more, the first pass joins 1 and finds 3 listed;
        // the second joins all 3, finds the count unchanged and ends.
        const int32_t joined = shootTasks.Count();
        // A copy is joined because AddShootTask can extend shootTasks during the await.
        std::vector<Engine::Task<>> listed(shootTasks.begin(), shootTasks.end());
        Engine::Task<> all = Engine::WhenAll(std::move(listed));
        co_await all;
        if (shootTasks.Count() == joined) break;
    }
    // Runs once every shot has finished, when the avatar's resting place is known.
    Engine::Task<> left = LeaveOverlap();
    co_await left;
}

// Lets a shot launched during another one prolong the running ResolveShoot. A task added while
// none is running is cleared by the next shoot without being joined.
void Avatar::AddShootTask(Engine::Task<> shot) {
    if (!shot) throw Engine::ArgumentNullException("Avatar.AddShootTask needs a task.");
    shootTasks.Add(std::move(shot));
}

// ---------------------------------------------------------------------------
// Leaving overlaps

bool Avatar::Overlaps(Vector2 point, float radius, int32_t mask) {
    // The query gives the collider it found, or an empty reference; only whether there is one
    // matters here.
    return static_cast<bool>(Engine::Physics2D::OverlapCircle(point, radius, mask));
}

float Avatar::SearchLimit() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->arena)
        throw Engine::NullReferenceException("Avatar.LeaveOverlap needs the fight's arena to bound its search.");
    const float width = fight->arena->width();
    const float height = fight->arena->height();
    // The diagonal by Pythagoras: an arena 300 wide and 400 high gives a limit of 500.
    return std::sqrt(width * width + height * height);
}

Engine::Task<> Avatar::LeaveOverlap() {
    // Reset first, so no direction from an earlier call remains when nothing overlaps or no spot
    // is found.
    leaveOverlapDir_ = Vector2(0.0f, 0.0f);
    // Remembered because this can run in the middle of a turn; the phase is put back at the end
    // instead of being set to Idle.
    const AvatarPhase previous = phase_;
    phase_ = AvatarPhase::LeavingOverlap;

    Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::NullReferenceException("Avatar.LeaveOverlap: the game settings cannot be loaded.");
    const int32_t mask = settings->avatarOverlapLayers;
    // The counter is kept and read again on later passes, since the radius may change while this
    // waits.
    std::shared_ptr<Resource> radiusCounter = projectile_->radius;
    float radius = static_cast<float>(radiusCounter->amount());
    const Vector2 start = Flat(transform()->position());
    bool hit = Overlaps(start, radius, mask);

    if (hit) {
        std::shared_ptr<PlainEvent> startEvent = onLeaveOverlapStart;
        Engine::Task<> started = startEvent->Invoke();
        co_await started;

        // The nearest free spot, ring by ring in the grid's direction order. The
        // search grows by at least a world unit per pass and gives up at the
        // arena's diagonal, where nothing can be free any more.
        const float limit = SearchLimit();
        float distance = 0.0f;
        bool found = false;
        while (!found) {
            radius = static_cast<float>(radiusCounter->amount());
            // Each ring lies half a radius further out: radius 30 gives 15, 30, 45. For radii
            // under 2 the step is 1, so even a radius of 0 makes progress and the loop ends.
            distance += std::max(radius * 0.5f, 1.0f);
            if (distance > limit) break;
            for (const Engine::Vector2Int& grid : Kelmo::ZeRere2D::eightDirections) {
                // Directions are not normalised, so a diagonal such as (1, 1) probes about 1.41
                // times further than (1, 0): at distance 15 it tests 21.2 units away. The move
                // below uses the same vector and is faster on diagonals by the same factor.
                const Vector2 direction(static_cast<float>(grid.x), static_cast<float>(grid.y));
                // The first free direction on a ring wins and later ones are not tried, so the
                // order of eightDirections decides ties.
                if (Overlaps(start + direction * distance, radius, mask)) continue;
                leaveOverlapDir_ = direction;
                found = true;
                break;
            }
        }

        if (found) {
            // Moves until the circle under the avatar is free, which can happen before it reaches
            // the probed spot.
            while (hit) {
                const float move = kLeaveOverlapSpeed * World::deltaTime();
                Vector3 position = transform()->position();
                position = position + Vector3(leaveOverlapDir_.x, leaveOverlapDir_.y, 0.0f) * move;
                transform()->position(position);
                radius = static_cast<float>(radiusCounter->amount());
                // Tests the position just set, and is evaluated before the frame wait, so the last
                // step is also followed by one frame.
                hit = Overlaps(Flat(position), radius, mask);
                // Spreads the movement over frames; without this wait the loop would run through
                // within a single one.
                Engine::Task<> frame = Kelmo::AsyncUtils::WaitOneFrame(Ref<Engine::Behaviour>(this));
                co_await frame;
            }
        } else {
            Engine::Debug::LogWarning("Avatar.LeaveOverlap: no free spot within the arena's diagonal (" +
                                          std::to_string(limit) + "); the avatar stays where it is.",
                                      this);
        }

        // Sent whether or not a spot was found, so every start event is matched by a stop.
        std::shared_ptr<PlainEvent> stopEvent = onLeaveOverlapStop;
        Engine::Task<> stopped = stopEvent->Invoke();
        co_await stopped;
    }

    // This frame is waited even when nothing overlapped, and the phase stays LeavingOverlap until
    // it has passed.
    Engine::Task<> settled = Kelmo::AsyncUtils::WaitOneFrame(Ref<Engine::Behaviour>(this));
    co_await settled;
    phase_ = previous;
}

// ---------------------------------------------------------------------------
// Status effects, essence, consumables and companions

Ref<StatusEffect> Avatar::GetStatusEffectOfType(const Engine::TypeInfo& type) const {
    for (const Ref<StatusEffect>& effect : statusEffects) {
        // Compares the addresses of the type records, so the match is exact: an effect of a
        // derived class does not count as its base.
        if (effect && &effect->GetType() == &type) return effect;
    }
    return {};
}

Ref<StatusEffect> Avatar::AddStatusEffect(Ref<StatusEffect> prefab, int32_t amount) {
    if (!prefab) throw Engine::ArgumentNullException("Avatar.AddStatusEffect needs a status effect prefab.");
    Ref<StatusEffect> existing = GetStatusEffectOfType(prefab->GetType());
    if (existing) {
        std::shared_ptr<Resource> value = existing->value();
        // With 3 held and 2 applied, Add gains 2 and KeepHigher changes nothing; with 5 applied,
        // KeepHigher sets 5. Any other behaviour keeps the held value. No new effect is created
        // and no added event is sent.
        switch (existing->duplicateBehavior) {
            case DuplicateBehavior::Add: Engine::Discard(value->Gain(amount)); break;
            case DuplicateBehavior::KeepHigher:
                if (value->amount() < amount) Engine::Discard(value->SetAmount(amount));
                break;
            default: break;
        }
        return existing;
    }

    Ref<StatusEffect> effect = Engine::Object::Instantiate(prefab, transform());
    // Initialised and listed before the event, so listeners receive an effect that is ready and
    // can be found on the avatar.
    effect->Initialize(Ref<Avatar>(this), amount);
    statusEffects.Add(effect);
    Engine::Discard(onStatusEffectAdded->Invoke(effect));
    return effect;
}

void Avatar::RemoveStatusEffect(Ref<StatusEffect> effect) {
    if (!effect) throw Engine::ArgumentNullException("Avatar.RemoveStatusEffect needs a status effect.");
    // Announced while the effect is still listed and alive. The event is not awaited, so a
    // listener should use the effect before its own first wait.
    Engine::Discard(onStatusEffectRemoved->Invoke(effect));
    statusEffects.Remove(effect);
    Engine::Object::Destroy(Ref<Engine::Object>(effect->gameObject()));
}

void Avatar::SetEssence(Ref<Essence> newEssence) {
    // The avatar takes over the instance it is given, not a prefab, and destroys the one it held.
    // Null just clears the essence; listeners are told in either case.
    if (essence_) Engine::Object::Destroy(Ref<Engine::Object>(essence_->gameObject()));
    essence_ = std::move(newEssence);
    if (essence_) essence_->SetAvatar(Ref<Avatar>(this));
    onEssenceChanged.Invoke(essence_);
}

void Avatar::AddConsumable(Ref<Consumable> prefab) {
    if (!prefab) throw Engine::ArgumentNullException("Avatar.AddConsumable needs a consumable prefab.");
    Ref<Consumable> consumable = Engine::Object::Instantiate(prefab, transform());
    // The ability gets its avatar before the consumable is listed or announced.
    consumable->ability->Initialize(Ref<Avatar>(this), false);
    consumables.Add(consumable);
    Engine::Discard(onConsumableAdded->Invoke(consumable));
    // Watches the uses so that a spent consumable removes itself through OnConsumableUsesZero.
    consumable->uses()->onBecomeZero->Add(Resource::ChangeEvent::SyncHandler(this, &Avatar::OnConsumableUsesZero));
}

void Avatar::RemoveConsumable(Ref<Consumable> consumable) {
    if (!consumable) throw Engine::ArgumentNullException("Avatar.RemoveConsumable needs a consumable.");
    // Unsubscribed first, so nothing that happens during the removal can call back into it.
    consumable->uses()->onBecomeZero->Remove(Resource::ChangeEvent::SyncHandler(this, &Avatar::OnConsumableUsesZero));
    Engine::Discard(onConsumableRemoved->Invoke(consumable));
    consumables.Remove(consumable);
    Engine::Object::Destroy(Ref<Engine::Object>(consumable->gameObject()));
}

void Avatar::OnConsumableUsesZero(std::shared_ptr<ResourceChangeRecord> record) {
    Ref<Consumable> spent;
    for (const Ref<Consumable>& consumable : consumables) {
        // The record names only the resource that ran out, so its owner is found by comparing that
        // with each consumable's uses.
        if (consumable && consumable->uses() == record->resource) {
            spent = consumable;
            break;
        }
    }
    // Done after the loop because RemoveConsumable changes the list being walked. A resource with
    // no listed owner is ignored.
    if (spent) RemoveConsumable(spent);
}

void Avatar::AddCompanion(Ref<BattleCompanion> companion) { companions.Add(std::move(companion)); }

// ---------------------------------------------------------------------------
// Damage and death

Engine::Task<> Avatar::OnDamaged(std::shared_ptr<DamageRecord> record) {
    // A fatal hit shows no stamp or shake here; OnDied deals with it.
    if (!isAlive()) co_return;

    const Vector3 at = transform()->position();
    // A random direction spreads the stamps of successive hits around the avatar.
    const Vector2 offset = Kelmo::ZeRere2D::GetRandomDir() * kStampDistance;
    const Vector3 position(at.x + offset.x, at.y + offset.y, at.z);

    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->arena) throw Engine::NullReferenceException("Avatar.OnDamaged needs the fight's arena.");
    Ref<VisualSettings> visuals = VisualSettings::I();
    if (!visuals) throw Engine::NullReferenceException("Avatar.OnDamaged: the visual settings cannot be loaded.");
    Ref<GameManager> game = GameManager::I();
    if (!game) throw Engine::NullReferenceException("Avatar.OnDamaged needs the game manager.");
    const Engine::Rect bounds = fight->arena->bounds();
    // A missing shake definition (or camera) only costs the shake.
    Ref<KeShake> cameraShake = game->cameraShake();
    // The shake follows record->damage while the stamp shows damageRecieved(): with 6 and 2, the
    // stamp reads -2 and the shake has intensity 6. A fully blocked hit of 6 still shakes at 6.
    const float intensity = static_cast<float>(record->damage);

    if (record->damageRecieved() > 0) {
        KeStampManager::I()->Stamp("-" + std::to_string(record->damageRecieved()), visuals->genericStamp,
                                   Engine::Color(1.0f, 0.0f, 0.0f, 1.0f), position, {}, {}, bounds);
        if (cameraShake && damageShake) cameraShake->Shake(damageShake, intensity);
        // Only damage that got through freezes the world. The handler finishes after the freeze
        // has ended, so code awaiting it resumes in a running world.
        World::Freeze(kHitFreeze);
        Engine::Task<> unfrozen = World::WaitUntilUnfrozen();
        co_await unfrozen;
    } else {
        KeStampManager::I()->Stamp(kBlockedText, visuals->genericStamp, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f), position,
                                   {}, {}, bounds);
        if (cameraShake && blockShake) cameraShake->Shake(blockShake, intensity);
    }
}

void Avatar::OnDied(std::shared_ptr<DeathRecord>) {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("Avatar.OnDied needs the fight manager.");
    if (fight->isTutorial()) return;  // the tutorial handles the death
    // EndFight takes the condition as a plain integer, hence the cast.
    fight->EndFight(static_cast<int32_t>(EndCondition::PlayerDied));
}

// ---------------------------------------------------------------------------
// The advantage intro

Engine::Task<> Avatar::PlayAdvantageIntro(Vector2 target) {
    Ref<Engine::Animator> animator = view_->animator;
    animator->SetTrigger(AvatarView::ParameterId(AvatarView::StartMove));

    std::shared_ptr<Engine::Tweener<Vector3>> move =
        Engine::DOMove(transform(), Vector3(target.x, target.y, 0.0f), introDuration);
    // Auto-kill is turned off so the finished tween stays valid and IsComplete can be read in the
    // loop.
    move->SetEase(introEase)->SetAutoKill(false);
    // The IsActive test also ends the wait if something else kills the tween; the stop trigger is
    // still sent then.
    while (move->IsActive() && !move->IsComplete()) {
        Engine::NextFrame frame;
        co_await frame;
    }
    // With auto-kill off, the tween has to be released by hand.
    move->Kill();

    animator->SetTrigger(AvatarView::ParameterId(AvatarView::StopSide));
}

} // namespace DM
