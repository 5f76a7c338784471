/*
 * Hooks a projectile's overlap event up to the ability's effects. From registration to removal, an
 * overlap raised by the projectile reaches OnProjectileAoeOverlap, which hands it to the coroutine
 * Raise. Raise turns the entity list into an area impact and dispatches that impact both as
 * condition data and to the handlers.
 */
#include "game/battle/ability/ProjectileAoeOverlapEvent.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileAoeOverlapEvent, "DM") {}

namespace {
using Handler = Projectile::AoeOverlapEvent::AsyncHandler;
} // namespace

void ProjectileAoeOverlapEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onAoeOverlap->Add(Handler(this, &ProjectileAoeOverlapEvent::OnProjectileAoeOverlap));
}

void ProjectileAoeOverlapEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    // This handler is built anew, so it must name the same object and method as the one added in
    // OnProjectileAdded.
    projectile->onAoeOverlap->Remove(Handler(this, &ProjectileAoeOverlapEvent::OnProjectileAoeOverlap));
}

Engine::Task<> ProjectileAoeOverlapEvent::OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                                                 std::shared_ptr<EntityList> entities) {
    return Raise(std::move(projectile), std::move(entities));
}

Engine::Task<> ProjectileAoeOverlapEvent::Raise(Engine::Ref<Projectile> projectile,
                                                std::shared_ptr<EntityList> entities) {
    // The list is dereferenced just below, so a null one stops here with an exception carrying
    // this object's name; an empty list goes on.
    if (!entities) throw Engine::NullReferenceException(name() + ": an overlap came without its entity list.");
    std::shared_ptr<ImpactRecord> impact = MakeAreaImpact(projectile, *entities);
    Engine::Task<> dispatched = Dispatch(CheckConditionData(ability(), projectile, impact, {}),
                                         [projectile, impact](IProjectileAoeOverlap& handler) {
                                             return handler.OnProjectileAoeOverlap(projectile, impact);
                                         });
    co_await dispatched;
}

} // namespace DM
