/*
 * Lets one entity stand in for another by sending calls down to the target and bringing its events
 * back up. Queries, damage, death and resurrection go straight to targetEntity. Start subscribes
 * the relays and, if both objects have a breakable part, the modifier mirrors; OnDestroy undoes
 * the same subscriptions. The mirrors share a list pairing each target modifier with the copy made
 * for it, so a removal can find the right copy. Validation picks the object's layer from the kind
 * of target.
 */
#include "game/battle/ability/RedirectEntity.h"

#include <typeindex>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastBone.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"

namespace DM {

ENGINE_DEFINE_TYPE(RedirectEntity, "DM") {
    type.Field("targetEntity", &RedirectEntity::targetEntity);
    type.Field("startsInvulnerable", &RedirectEntity::startsInvulnerable);
    type.AfterRead(&RedirectEntity::AfterFieldsRead);
}

using Engine::Ref;
using Engine::Task;

namespace {
using AttackHandler = Entity::AttackEvent::AsyncHandler;
using DamageHandler = Entity::DamageEvent::AsyncHandler;
using DeathHandler = Entity::DeathEvent::AsyncHandler;
using PlainHandler = Entity::TurnEvent::AsyncHandler;
using ModifierHandler = Engine::Delegate<void(Ref<TileModifier>)>;

constexpr int32_t kCoreLayer = 12;
constexpr int32_t kScaleLayer = 13;
constexpr int32_t kBarrierLayer = 10;
} // namespace

// ---------------------------------------------------------------------------
// Standing for the target

bool RedirectEntity::isAlive() const { return targetEntity->isAlive(); }

// The resource is fetched from the target on each call, so nothing is cached here that could go
// stale.
std::shared_ptr<Resource> RedirectEntity::health() const { return targetEntity->health(); }

std::shared_ptr<Resource> RedirectEntity::block() const { return targetEntity->block(); }

Task<std::shared_ptr<DamageRecord>> RedirectEntity::Damage(int32_t amount, Ref<IDamageDealer> dealer,
                                                           std::shared_ptr<ImpactRecord> impact, bool ignoreBlock,
                                                           int32_t kind) {
    // An impact can list both the target and this redirect. Forwarding then would deal an amount
    // of 10 to the target twice, so the redirect's share is dropped and the caller gets a null
    // record.
    if (impact) {
        for (const Ref<Entity>& hit : impact->hitEntities)
            if (hit == targetEntity) co_return nullptr;
    }
    Ref<Entity> target = targetEntity;
    // Nothing is raised here directly: this entity's own events follow through the relays when the
    // target raises its events.
    Task<std::shared_ptr<DamageRecord>> forwarded = target->Damage(amount, dealer, impact, ignoreBlock, kind);
    std::shared_ptr<DamageRecord> record = co_await forwarded;
    co_return record;
}

Task<> RedirectEntity::Die(Ref<IDamageDealer> dealer, bool isDirectHit, bool skipAttackedEvent,
                           bool ignoreInvulnerability, std::shared_ptr<DamageRecord> damageRecord) {
    Ref<Entity> target = targetEntity;
    Task<> died = target->Die(dealer, isDirectHit, skipAttackedEvent, ignoreInvulnerability, damageRecord);
    co_await died;
}

Task<> RedirectEntity::Resurrect(int32_t newHealth) {
    Ref<Entity> target = targetEntity;
    Task<> revived = target->Resurrect(newHealth);
    co_await revived;
}

// An already completed task lets callers await a redirect's turn like that of another entity.
Task<> RedirectEntity::StartTurn() { return Engine::CompletedTask(); }

Task<> RedirectEntity::EndTurn() { return Engine::CompletedTask(); }

// ---------------------------------------------------------------------------
// Subscriptions

void RedirectEntity::Start() {
    // Set before the target check, so the flag is applied even when no target is present.
    isInvulnerable = startsInvulnerable;
    if (!targetEntity) return;

    targetBreakable = targetEntity->GetComponent<BeastBreakable>();
    ownBreakable = GetComponent<BeastBreakable>();
    // Mirroring needs a part to copy from and a part to copy to; the same pair of checks guards
    // the unsubscription in OnDestroy.
    if (targetBreakable && ownBreakable) {
        targetBreakable->onTileModifierAdded += ModifierHandler(this, &RedirectEntity::OnTargetTileModifierAdded);
        targetBreakable->onTileModifierRemoved += ModifierHandler(this, &RedirectEntity::OnTargetTileModifierRemoved);
    }

    targetEntity->onAttacked->Add(AttackHandler(this, &RedirectEntity::OnAttacked));
    targetEntity->onDamaged->Add(DamageHandler(this, &RedirectEntity::OnDamaged));
    targetEntity->onDie->Add(DeathHandler(this, &RedirectEntity::OnDie));
    targetEntity->onResurrect->Add(PlainHandler(this, &RedirectEntity::OnResurrect));
}

void RedirectEntity::OnDestroy() {
    // The target may go in the same pass: it still reads as set until the pass ends.
    if (targetEntity) {
        targetEntity->onAttacked->Remove(AttackHandler(this, &RedirectEntity::OnAttacked));
        targetEntity->onDamaged->Remove(DamageHandler(this, &RedirectEntity::OnDamaged));
        targetEntity->onDie->Remove(DeathHandler(this, &RedirectEntity::OnDie));
        targetEntity->onResurrect->Remove(PlainHandler(this, &RedirectEntity::OnResurrect));
    }
    // Tested apart from targetEntity because these are separate references, and either part may be
    // gone by now.
    if (targetBreakable && ownBreakable) {
        targetBreakable->onTileModifierAdded.Remove(ModifierHandler(this, &RedirectEntity::OnTargetTileModifierAdded));
        targetBreakable->onTileModifierRemoved.Remove(
            ModifierHandler(this, &RedirectEntity::OnTargetTileModifierRemoved));
    }
    tag(kRemovedTag);
}

// ---------------------------------------------------------------------------
// Relays

Task<> RedirectEntity::OnAttacked(std::shared_ptr<AttackRecord> record) {
    // The local shared pointer keeps the event object alive while its handlers are awaited, even
    // if this entity lets go of it meanwhile. The relays below do the same.
    std::shared_ptr<AttackEvent> event = onAttacked;
    Task<> raised = event->Invoke(record);
    // Awaiting here makes the target's raise wait for this entity's listeners too, as far as the
    // target awaits its own handlers.
    co_await raised;
}

Task<> RedirectEntity::OnDamaged(std::shared_ptr<DamageRecord> record) {
    std::shared_ptr<DamageEvent> event = onDamaged;
    Task<> raised = event->Invoke(record);
    co_await raised;
}

Task<> RedirectEntity::OnDie(std::shared_ptr<DeathRecord> record) {
    std::shared_ptr<DeathEvent> event = onDie;
    Task<> raised = event->Invoke(record);
    co_await raised;
}

Task<> RedirectEntity::OnResurrect() {
    std::shared_ptr<TurnEvent> event = onResurrect;
    Task<> raised = event->Invoke();
    co_await raised;
}

// ---------------------------------------------------------------------------
// Mirrors

void RedirectEntity::OnTargetTileModifierAdded(Ref<TileModifier> modifier) {
    // The copy is instantiated before the duplicate check, and its parent is this object's
    // transform so that it belongs to this tile.
    Ref<TileModifier> copy = Engine::Object::Instantiate(modifier, transform());
    if (ownBreakable->HasTileModifier(copy)) {
        // The part keeps one modifier per kind: an unused copy would linger as a stray object.
        Engine::Object::Destroy(Ref<Engine::Object>(copy->gameObject()));
        return;
    }
    ownBreakable->AddTileModifier(copy);
    // Recorded only once the part has been given the copy, so a refused copy leaves no entry and
    // the later removal of its source does nothing here.
    mirrors_.emplace_back(modifier, copy);
}

void RedirectEntity::OnTargetTileModifierRemoved(Ref<TileModifier> modifier) {
    for (auto it = mirrors_.begin(); it != mirrors_.end(); ++it) {
        // Compares the modifier's identity rather than its kind, since only the copy made from
        // this very modifier may go.
        if (it->first.identity() != modifier.identity()) continue;
        // The copy must be taken out before the erase, which invalidates the iterator; the loop
        // then returns without using it again.
        Ref<TileModifier> copy = it->second;
        mirrors_.erase(it);
        // The entry is dropped even when the copy or the part is already gone, so no stale pair
        // stays behind.
        if (!copy || !ownBreakable) return;
        // Only the copy itself: the part may hold another modifier of that kind by now.
        Ref<TileModifier> held;
        // The lookup key is the copy's runtime type. If the part now holds a different modifier
        // under that type, held differs from copy and is left alone.
        if (ownBreakable->tileModifiers.TryGetValue(std::type_index(typeid(*copy)), held) && held == copy)
            ownBreakable->RemoveTileModifier(copy);
        return;
    }
}

// ---------------------------------------------------------------------------
// Editor aids

void RedirectEntity::Reset() {
    if (GetComponentInParent<BeastBone>(true)) tag(kRedirectTag);
}

void RedirectEntity::OnValidate() {
    if (!targetEntity) return;
    // This case only warns and does not return, so the checks below still run. The borrowed layer
    // stands unless the target also has one of the three beast components.
    if (targetEntity->GetComponent<RedirectEntity>()) {
        Engine::Debug::LogWarning(name() + ": the target " + targetEntity->name() +
                                      " is itself a redirect; chains of redirects are not supported.",
                                  this);
        gameObject()->layer(targetEntity->gameObject()->layer());
    }
    // The order sets the priority: a target with both a core and a scale component gets layer 12,
    // not 13. A target with none of the three leaves the layer unchanged from here.
    if (targetEntity->GetComponent<BeastCore>())
        gameObject()->layer(kCoreLayer);
    else if (targetEntity->GetComponent<BeastScale>())
        gameObject()->layer(kScaleLayer);
    else if (targetEntity->GetComponent<BeastBarrier>())
        gameObject()->layer(kBarrierLayer);
}

void RedirectEntity::AfterFieldsRead() { OnValidate(); }

} // namespace DM
