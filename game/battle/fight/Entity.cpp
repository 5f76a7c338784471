/*
 * Carries a hit from the attack event through block and health to the damage event and, if health
 * ends empty, to the death events. Handlers are awaited between these steps, so later steps read
 * the pools and flags afresh instead of trusting values from before. Pools are reached through
 * health() and block(), which lets an override substitute another entity's pools. Enabling and
 * disabling keep a shared set up to date, and the team turns walk that set.
 */
#include "game/battle/fight/Entity.h"

#include <algorithm>
#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/battle/fight/GameSettings.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(Entity, "DM") {
    type.Field("team", &Entity::team);
    type.Field("blockSound", &Entity::blockSound);
    type.Field("damageSound", &Entity::damageSound);
    type.Field("isInvulnerable", &Entity::isInvulnerable);
    type.Field("isDead", &Entity::isDead);
}

// Events and pools exist from construction on, so other code can add handlers before Awake has
// run.
Entity::Entity()
    : onTurnStart(std::make_shared<TurnEvent>()),
      onTurnEnd(std::make_shared<TurnEvent>()),
      onImpact(std::make_shared<ImpactEvent>()),
      onAttacked(std::make_shared<AttackEvent>()),
      onDamaged(std::make_shared<DamageEvent>()),
      onPreDie(std::make_shared<DeathEvent>()),
      onDie(std::make_shared<DeathEvent>()),
      onPostDie(std::make_shared<DeathEvent>()),
      onResurrect(std::make_shared<TurnEvent>()),
      health_(std::make_shared<Resource>(0, -1, false)),
      block_(std::make_shared<Resource>(0, -1, false)) {}

Entity::~Entity() = default;

Entity::EntitySet& Entity::enabledEntities() {
    // A function-local static is built at the first call, which avoids depending on the
    // initialisation order of globals in other source files.
    static EntitySet entities;
    return entities;
}

void Entity::Awake() {
    avatar = GetComponent<Avatar>();
    projectile = GetComponent<Projectile>();
}

void Entity::OnEnable() { enabledEntities().Add(Engine::Ref<Entity>(this)); }

void Entity::OnDisable() { enabledEntities().Remove(Engine::Ref<Entity>(this)); }

// isActiveAndEnabled is part of the test, so a disabled entity counts as not alive even though
// isDead is false.
bool Entity::isAlive() const { return isActiveAndEnabled() && !isDead; }

std::shared_ptr<Resource> Entity::health() const { return health_; }

std::shared_ptr<Resource> Entity::block() const { return block_; }

Engine::String Entity::damageDealerName() const { return gameObject()->name(); }

int32_t Entity::Layer() const { return gameObject()->layer(); }

bool Entity::isAvatar() const { return static_cast<bool>(avatar); }
bool Entity::isProjectile() const { return static_cast<bool>(projectile); }
// These tests look at the game object's current layer, so moving the object to another layer
// changes the answers from the next call on.
bool Entity::isBeastScale() const { return Layer() == static_cast<int32_t>(GameLayer::BeastScale); }
bool Entity::isBeastCore() const { return Layer() == static_cast<int32_t>(GameLayer::BeastCore); }
bool Entity::isBeastBarrier() const { return Layer() == static_cast<int32_t>(GameLayer::BeastBarrier); }
bool Entity::isBeastBreakable() const { return Layer() == static_cast<int32_t>(GameLayer::BeastBreakable); }
bool Entity::isBeastComponent() const {
    int32_t layer = Layer();
    return layer == static_cast<int32_t>(GameLayer::BeastScale) || layer == static_cast<int32_t>(GameLayer::BeastCore) ||
           layer == static_cast<int32_t>(GameLayer::BeastBarrier);
}

Engine::Task<> Entity::Impact(std::shared_ptr<ImpactRecord> impact) {
    // The local pointer keeps the event object alive while its handlers are awaited, even if the
    // member is reassigned meanwhile. The other events in this file are raised the same way.
    std::shared_ptr<ImpactEvent> event = onImpact;
    Engine::Task<> impacted = event->Invoke(impact);
    co_await impacted;
}

// Takes a hit of 5 on block 3 and health 10 as follows: the attack pool starts at 5, blocked is 3,
// the attack drops to 2, block to 0 and health to 8. The attack is a Resource of its own so that
// handlers can raise or lower it before anything is applied. A null result means that neither
// block nor health was touched here.
Engine::Task<std::shared_ptr<DamageRecord>> Entity::Damage(int32_t amount, Engine::Ref<IDamageDealer> dealer,
                                                           std::shared_ptr<ImpactRecord> impact, bool ignoreBlock,
                                                           int32_t kind) {
    // A negative hit would raise block and the attack pool instead of cutting them.
    if (amount < 0) throw Engine::ArgumentOutOfRangeException("Entity.Damage: the amount is negative.");
    Engine::Ref<Entity> self(this);

    auto attack = std::make_shared<Resource>(amount, -1, false);
    auto attackRecord = std::make_shared<AttackRecord>(dealer, self, attack, impact);
    std::shared_ptr<AttackEvent> attacked = onAttacked;
    Engine::Task<> attackedDone = attacked->Invoke(attackRecord);
    co_await attackedDone;

    // The zero test comes before the invulnerability test.
    if (attack->amount() == 0) co_return nullptr;
    // Read after the attacked handlers, so one of them can still grant or lift invulnerability for
    // this very hit. The attacked event is therefore raised for invulnerable entities too.
    if (isInvulnerable) co_return nullptr;

    auto record = std::make_shared<DamageRecord>(dealer, self, impact, kind);
    // Taken after the attacked handlers, so a health change they make is not counted as part of
    // this hit.
    record->healthBefore = health()->amount();
    record->damage = attack->amount();
    // The smaller value keeps the loss within both pools: block 8 against damage 5 blocks 5 and
    // leaves 3 block.
    if (!ignoreBlock) record->blocked = std::min(block()->amount(), record->damage);

    if (record->blocked > 0 && !Engine::String::IsNullOrEmpty(blockSound)) SoundController::I().PlayOneShot(blockSound);

    // Started in this order and awaited together. Each pool changes its amount
    // inside the call, so the health loss reads the attack pool already cut by
    // the block.
    std::shared_ptr<Resource> blockPool = block();
    std::shared_ptr<Resource> healthPool = health();
    Engine::Task<bool> attackCut = attack->Lose(record->blocked);
    Engine::Task<bool> blockCut = blockPool->Lose(record->blocked);
    Engine::Task<bool> healthCut = healthPool->Lose(attack->amount());
    Engine::Task<std::vector<bool>> cuts = Engine::WhenAll(attackCut, blockCut, healthCut);
    co_await cuts;

    // The attack pool now holds what got past the block, so a fully blocked hit plays no damage
    // sound.
    if (attack->amount() > 0 && !Engine::String::IsNullOrEmpty(damageSound)) SoundController::I().PlayOneShot(damageSound);

    // Recorded before the damaged handlers run, so healing done by them does not show in the
    // record.
    record->healthAfter = health()->amount();

    std::shared_ptr<DamageEvent> damaged = onDamaged;
    Engine::Task<> damagedDone = damaged->InvokeParallel(record);
    co_await damagedDone;

    // Health is read again after the damaged handlers; one that refills it averts the death. The
    // hit counts as direct only with an impact that is not an area effect, so a hit without an
    // impact is indirect.
    if (health()->isEmpty()) {
        bool isDirectHit = impact != nullptr && !impact->isAreaOfEffect;
        // The attacked event was raised above: the death does not raise it again.
        Engine::Task<> died = Die(dealer, isDirectHit, true, false, record);
        co_await died;
    }
    co_return record;
}

// Kills regardless of the health left. A second call on a dead entity does nothing, and
// invulnerability stops the death unless the caller overrides it; both are tested before the
// attacked event, so a refused death raises nothing.
Engine::Task<> Entity::Die(Engine::Ref<IDamageDealer> dealer, bool isDirectHit, bool skipAttackedEvent,
                           bool ignoreInvulnerability, std::shared_ptr<DamageRecord> damageRecord) {
    if (isDead) co_return;
    if (isInvulnerable && !ignoreInvulnerability) co_return;
    Engine::Ref<Entity> self(this);

    if (!skipAttackedEvent) {
        // The entity's own health stands as the attack's amount; what the
        // handlers do with it does not stop the death.
        auto attackRecord = std::make_shared<AttackRecord>(dealer, self, health(), nullptr);
        std::shared_ptr<AttackEvent> attacked = onAttacked;
        Engine::Task<> attackedDone = attacked->Invoke(attackRecord);
        co_await attackedDone;
    }

    // Set before the health loss and the death events are awaited, so a Die called from one of
    // their handlers returns at once instead of raising the events again.
    isDead = true;
    Engine::Task<bool> emptied = health()->LoseAll();
    co_await emptied;

    // One record passes through all three events, and each stage is awaited before the next
    // begins. What a pre-death handler writes into it is visible to the later stages.
    auto death = std::make_shared<DeathRecord>(dealer, self, isDirectHit, damageRecord);
    std::shared_ptr<DeathEvent> preDie = onPreDie;
    Engine::Task<> preDone = preDie->Invoke(death);
    co_await preDone;
    std::shared_ptr<DeathEvent> die = onDie;
    Engine::Task<> dieDone = die->Invoke(death);
    co_await dieDone;
    std::shared_ptr<DeathEvent> postDie = onPostDie;
    Engine::Task<> postDone = postDie->Invoke(death);
    co_await postDone;
}

Engine::Task<> Entity::Resurrect(int32_t newHealth) {
    // Cleared before the pool changes, so handlers reacting to the new health or to the revival no
    // longer find the entity marked dead.
    isDead = false;
    std::shared_ptr<Resource> pool = health();
    if (newHealth != 0) {
        Engine::Task<> set = pool->SetAmount(newHealth);
        co_await set;
    } else {
        Engine::Task<> filled = pool->FillToMax();
        co_await filled;
    }
    std::shared_ptr<TurnEvent> resurrected = onResurrect;
    Engine::Task<> done = resurrected->Invoke();
    co_await done;
}

Engine::Task<> Entity::StartTurn() {
    // Block expires when the next turn starts, before the turn-start handlers.
    Engine::Ref<GameSettings> settings = GameSettings::I();
    // Missing settings stop the turn before block is emptied or a handler is called.
    if (!settings) throw Engine::NullReferenceException("Entity.StartTurn: the game settings could not be loaded.");
    if (settings->removeBlockAtEndOfTurn) {
        Engine::Task<bool> emptied = block()->LoseAll();
        co_await emptied;
    }
    std::shared_ptr<TurnEvent> started = onTurnStart;
    Engine::Task<> done = started->Invoke();
    co_await done;
}

Engine::Task<> Entity::EndTurn() {
    std::shared_ptr<TurnEvent> ended = onTurnEnd;
    Engine::Task<> done = ended->Invoke();
    co_await done;
}

Engine::Task<> Entity::StartTurnForTeam(EntityTeam team) { return TurnForTeam(team, true); }

Engine::Task<> Entity::EndTurnForTeam(EntityTeam team) { return TurnForTeam(team, false); }

Engine::Task<> Entity::TurnForTeam(EntityTeam team, bool start) {
    // Walks a snapshot, so handlers may enable and disable entities while a turn
    // runs: one disabled before its visit is skipped, one enabled meanwhile waits
    // for the next walk, and team membership is read at the visit.
    std::vector<Engine::Ref<Entity>> snapshot = enabledEntities().ToVector();
    for (const Engine::Ref<Entity>& entity : snapshot) {
        // The first test drops references whose object was destroyed since the snapshot, the
        // second those that were disabled.
        if (!entity || !enabledEntities().Contains(entity)) continue;
        if (entity->team != team) continue;
        Engine::Task<> turn;
        if (start)
            turn = entity->StartTurn();
        else
            turn = entity->EndTurn();
        // Awaiting inside the loop finishes one entity's turn before the next is looked at, so the
        // tests above see what that turn changed.
        co_await turn;
    }
}

namespace {

// The engine's object equality: the same object, or both null, where a
// destroyed object counts as null (so two destroyed objects are equal).
bool SameObject(const Engine::Ref<Entity>& a, const Engine::Ref<Entity>& b) { return (!a && !b) || a == b; }

} // namespace

// Compares the two directly, then follows a redirect on either side. With a redirect R aimed at T,
// both IsLinked(R, T) and IsLinked(T, R) are true, the first through a and the second through b. A
// null reference passes the casts without harm, because dynamic_cast of null gives null.
bool Entity::IsLinked(Engine::Ref<Entity> a, Engine::Ref<Entity> b) {
    if (SameObject(a, b)) return true;
    // The type test reads the object even when it was destroyed, as a type test does.
    if (auto* redirect = dynamic_cast<RedirectEntity*>(a.unchecked())) return SameObject(redirect->targetEntity, b);
    if (auto* redirect = dynamic_cast<RedirectEntity*>(b.unchecked())) return SameObject(redirect->targetEntity, a);
    return false;
}

// Leaves the attacked event on and does not override invulnerability, so it follows the same path
// as a death in play.
void Entity::DebugDie() { Engine::FireAndForget(Die(nullptr, false, false, false, nullptr)); }

// One plain point without a dealer or impact. Block still absorbs it, and a resulting death counts
// as indirect.
void Entity::DebugDamage() { Engine::FireAndForget(Damage(1, nullptr, nullptr, false, 0)); }

} // namespace DM
