/*
 * Gathers entities from several kinds of event and brings them all to ApplyTo, which decides for
 * one entity whether it gets a modifier. The event handlers only check their input and pick the
 * list or the single entity; the list overload of Apply then awaits the single one for each entry.
 * ApplyTo works on the redirect's target where there is one, so the later checks and the new copy
 * all concern that part.
 */
#include "game/battle/ability/ApplyTileModifierEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ApplyTileModifierEffect, "DM") {
    type.Field("tileModifierPrefab", &ApplyTileModifierEffect::tileModifierPrefab_, Engine::FieldAccess::Private);
}

using Engine::Ref;
using Engine::Task;

Task<> ApplyTileModifierEffect::OnProjectileImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                   std::shared_ptr<MovePath>) {
    // This handler is not a coroutine, so the error is returned as a failed task; a plain throw
    // would leave at the call itself instead of through the task.
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": an impact without its record."));
    return Apply(impact->hitEntities);
}

Task<> ApplyTileModifierEffect::OnProjectilePierce(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                   std::shared_ptr<MovePath>) {
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": a pierce without its record."));
    return Apply(impact->hitEntities);
}

Task<> ApplyTileModifierEffect::OnProjectileAoeOverlap(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": an overlap without its record."));
    return Apply(impact->hitEntities);
}

Task<> ApplyTileModifierEffect::OnProjectileAoeSpawn(Ref<Projectile>, Ref<AreaOfEffect> area) {
    if (!area || !area->entities())
        return Engine::FromException(Engine::NullReferenceException(name() + ": an area spawn without its area."));
    return Apply(*area->entities());
}

Task<> ApplyTileModifierEffect::OnDealtDamage(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    if (!impact) return Engine::CompletedTask();
    return Apply(impact->hitEntities);
}

Task<> ApplyTileModifierEffect::OnDaggerAttach(Ref<Entity> entity) { return Apply(entity); }

Task<> ApplyTileModifierEffect::Apply(Engine::List<Ref<Entity>> entities) {
    // Walks a snapshot, so a change to the list while an entry is awaited does not disturb the
    // loop.
    for (const Ref<Entity>& entity : entities.ToArray()) {
        Task<> applied = Apply(entity);
        co_await applied;
    }
}

Task<> ApplyTileModifierEffect::Apply(Ref<Entity> entity) {
    ApplyTo(entity);
    co_return;
}

void ApplyTileModifierEffect::ApplyTo(Ref<Entity> entity) {
    if (!entity) throw Engine::NullReferenceException(name() + ": no entity to modify.");
    // Follows one redirect only; a redirect on the target itself is not looked at.
    if (Ref<RedirectEntity> redirect = entity->GetComponent<RedirectEntity>()) {
        entity = redirect->targetEntity;
        if (!entity) throw Engine::NullReferenceException(redirect->name() + ": a redirect without its target.");
    }
    Ref<BeastBreakable> part = entity->GetComponent<BeastBreakable>();
    // Entities that are not beast parts are passed over silently, and before the prefab check, so
    // an unset prefab throws only once a part is hit.
    if (!part) return;
    if (!tileModifierPrefab_)
        throw Engine::NullReferenceException(name() + ": the tile modifier prefab is not set.");
    // Asked before instantiating, so no copy is made for a dead part or one that already has this
    // modifier, as when two redirects in one list lead to the same part.
    if (!entity->isAlive() || part->HasTileModifier(tileModifierPrefab_)) return;
    Ref<TileModifier> copy = Engine::Object::Instantiate(tileModifierPrefab_, entity->transform());
    part->AddTileModifier(copy);
}

} // namespace DM
