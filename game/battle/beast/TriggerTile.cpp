/*
 * Connects the events of one entity to a single awaitable callback. Awake looks up the components,
 * OnEnable subscribes four handlers and OnDisable takes the same four off again. Each handler
 * compares its own event with the condition and, on a match, awaits TriggerEvent, which makes the
 * last check and runs the callback. Condition, event type and callback are read when an event
 * arrives, so they can be set after the component is enabled.
 */
#include "game/battle/beast/TriggerTile.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

using Engine::Task;

// Tile and Entity must sit on the same object, because Awake fetches them with GetComponent. The
// beast is looked up among the parents, so it is not a requirement here.
ENGINE_DEFINE_TYPE(TriggerTile, "DM") {
    type.Requires<Tile>();
    type.Requires<Entity>();
}

void TriggerTile::Awake() {
    tile_ = GetComponent<Tile>();
    entity_ = GetComponent<Entity>();
    beast_ = GetComponentInParent<Battle::Beast>();
}

void TriggerTile::OnEnable() {
    entity_->onImpact->Add(Entity::ImpactEvent::AsyncHandler(this, &TriggerTile::OnImpacted));
    entity_->onAttacked->Add(Entity::AttackEvent::AsyncHandler(this, &TriggerTile::OnAttacked));
    entity_->onDamaged->Add(Entity::DamageEvent::AsyncHandler(this, &TriggerTile::OnDamaged));
    entity_->onDie->Add(Entity::DeathEvent::AsyncHandler(this, &TriggerTile::OnDie));
}

// Remove gets newly built handlers, so each must name the same object and method as its Add in
// OnEnable. A subscription added there needs its counterpart here.
void TriggerTile::OnDisable() {
    if (!entity_) return;
    entity_->onImpact->Remove(Entity::ImpactEvent::AsyncHandler(this, &TriggerTile::OnImpacted));
    entity_->onAttacked->Remove(Entity::AttackEvent::AsyncHandler(this, &TriggerTile::OnAttacked));
    entity_->onDamaged->Remove(Entity::DamageEvent::AsyncHandler(this, &TriggerTile::OnDamaged));
    entity_->onDie->Remove(Entity::DeathEvent::AsyncHandler(this, &TriggerTile::OnDie));
}

Task<> TriggerTile::OnImpacted(std::shared_ptr<ImpactRecord> impact) {
    static_cast<void>(impact);
    if (condition != TriggerCondition::Impacted) co_return;
    Task<> fired = TriggerEvent();
    co_await fired;
}

Task<> TriggerTile::OnAttacked(std::shared_ptr<AttackRecord> attack) {
    static_cast<void>(attack);
    if (condition != TriggerCondition::Attacked) co_return;
    Task<> fired = TriggerEvent();
    co_await fired;
}

// Damaged fires for every damage event, even one with a null record. DirectHit needs a record with
// an impact that lists this entity, so damage without an impact does not fire it.
Task<> TriggerTile::OnDamaged(std::shared_ptr<DamageRecord> damage) {
    bool fire = condition == TriggerCondition::Damaged;
    if (condition == TriggerCondition::DirectHit) {
        // Only damage whose impact struck this very entity.
        fire = damage && damage->impact && damage->impact->hitEntities.Contains(entity_);
    }
    if (!fire) co_return;
    Task<> fired = TriggerEvent();
    co_await fired;
}

Task<> TriggerTile::OnDie(std::shared_ptr<DeathRecord> death) {
    static_cast<void>(death);
    if (condition != TriggerCondition::Died) co_return;
    Task<> fired = TriggerEvent();
    co_await fired;
}

Task<> TriggerTile::TriggerEvent() {
    // An unarmed trigger ends here, before an empty callback could be called.
    if (eventType != TriggerEventType::Callback || !callback) co_return;
    Task<> running = callback();
    co_await running;
}

} // namespace DM
