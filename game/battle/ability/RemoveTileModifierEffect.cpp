/*
 * Takes a tile modifier off the beast parts named by several kinds of ability event. Impact,
 * pierce, overlap and damage events go through RemoveHits to the list overload, an area spawn
 * passes the area's entities to that overload, and a dagger detach goes straight to the
 * single-entity overload. That last overload holds the rules: it resolves a redirect, skips what
 * is not a live part, and removes the modifier if present.
 */
#include "game/battle/ability/RemoveTileModifierEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(RemoveTileModifierEffect, "DM") {
    type.Field("tileModifierPrefab", &RemoveTileModifierEffect::tileModifierPrefab);
}

using Engine::Ref;
using Engine::Task;

Task<> RemoveTileModifierEffect::Remove(Engine::List<Ref<Entity>> entities) {
    for (const Ref<Entity>& entity : entities) {
        // Entities are handled one after another, so an exception from one ends the loop and
        // leaves the rest untouched.
        Task<> removed = Remove(entity);
        co_await removed;
    }
}

Task<> RemoveTileModifierEffect::Remove(Ref<Entity> entity) {
    if (!entity) co_return;  // destroyed since the event
    Ref<RedirectEntity> redirect = entity->GetComponent<RedirectEntity>();
    // Only one redirect is followed, and the target may itself be unset or destroyed, hence the
    // second null check.
    if (redirect) entity = redirect->targetEntity;
    if (!entity) co_return;
    Ref<BeastBreakable> part = entity->GetComponent<BeastBreakable>();
    if (!part || !entity->isAlive()) co_return;
    if (!tileModifierPrefab) throw Engine::NullReferenceException(name() + ": no tile modifier prefab is set.");
    // If a hit list holds both a redirect and its target, the second visit finds the modifier
    // already gone and does nothing.
    if (part->HasTileModifier(tileModifierPrefab)) part->RemoveTileModifier(tileModifierPrefab);
}

Task<> RemoveTileModifierEffect::RemoveHits(std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": the event brought no impact record.");
    Task<> removed = Remove(impact->hitEntities);
    co_await removed;
}

Task<> RemoveTileModifierEffect::OnProjectileImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                    std::shared_ptr<MovePath>) {
    return RemoveHits(impact);
}
Task<> RemoveTileModifierEffect::OnProjectilePierce(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                    std::shared_ptr<MovePath>) {
    return RemoveHits(impact);
}
Task<> RemoveTileModifierEffect::OnProjectileAoeOverlap(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    return RemoveHits(impact);
}
Task<> RemoveTileModifierEffect::OnDealtDamage(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    // Unlike the other impact events, this one accepts a null record, so it must return before
    // RemoveHits, which throws on null.
    if (!impact) return Engine::CompletedTask();
    return RemoveHits(impact);
}

Task<> RemoveTileModifierEffect::OnProjectileAoeSpawn(Ref<Projectile>, Ref<AreaOfEffect> area) {
    if (!area) throw Engine::NullReferenceException(name() + ": the event brought no area.");
    Engine::List<Ref<Entity>> inside;
    // An area without an entity list leaves this one empty, and the removal then finishes without
    // doing anything.
    if (area->entities()) inside = *area->entities();
    Task<> removed = Remove(inside);
    co_await removed;
}

Task<> RemoveTileModifierEffect::OnDaggerDetach(Ref<Entity> entity) { return Remove(entity); }

} // namespace DM
