/*
 * Links a projectile's area spawn event to the ability's effects. The handler added on
 * registration passes the projectile and the new area to the coroutine Raise, which reads the
 * area's entities, builds an impact from them for the conditions and awaits the dispatch.
 */
#include "game/battle/ability/ProjectileAoeSpawnEvent.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileAoeSpawnEvent, "DM") {}

namespace {
using Handler = Projectile::AoeSpawnEvent::AsyncHandler;
} // namespace

void ProjectileAoeSpawnEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onAoeSpawn->Add(Handler(this, &ProjectileAoeSpawnEvent::OnProjectileAoeSpawn));
}

void ProjectileAoeSpawnEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onAoeSpawn->Remove(Handler(this, &ProjectileAoeSpawnEvent::OnProjectileAoeSpawn));
}

Engine::Task<> ProjectileAoeSpawnEvent::OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile,
                                                             Engine::Ref<AreaOfEffect> area) {
    return Raise(std::move(projectile), std::move(area));
}

Engine::Task<> ProjectileAoeSpawnEvent::Raise(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) {
    const std::shared_ptr<AreaOfEffect::EntityList>& entities = area->entities();
    // Only a missing list is an error, and the exception carries the area's name; an area that
    // holds no entities yet still gets dispatched.
    if (!entities) throw Engine::NullReferenceException(area->name() + ": the area has no entity list.");
    std::shared_ptr<ImpactRecord> impact = MakeAreaImpact(projectile, *entities);
    // The impact goes into the condition data alone, with an empty last argument because a spawn
    // brings no path along.
    Engine::Task<> dispatched = Dispatch(
        CheckConditionData(ability(), projectile, impact, {}),
        [projectile, area](IProjectileAoeSpawn& handler) { return handler.OnProjectileAoeSpawn(projectile, area); });
    co_await dispatched;
}

} // namespace DM
