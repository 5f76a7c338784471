/*
 * Connects a projectile's impact event to the ability's impact handlers. Adding a projectile
 * subscribes one async handler, removing it unsubscribes that handler, and each raise goes to
 * Dispatch with the data its conditions are checked against.
 */
#include "game/battle/ability/ProjectileImpactEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileImpactEvent, "DM") {}

namespace {
using Handler = Projectile::ImpactEvent::AsyncHandler;
} // namespace

void ProjectileImpactEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onImpact->Add(Handler(this, &ProjectileImpactEvent::OnProjectileImpact));
}

void ProjectileImpactEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    // This handler is built anew, so it must name the same object and method as the one added for
    // the two to match.
    projectile->onImpact->Remove(Handler(this, &ProjectileImpactEvent::OnProjectileImpact));
}

Engine::Task<> ProjectileImpactEvent::OnProjectileImpact(Engine::Ref<Projectile> projectile,
                                                         std::shared_ptr<ImpactRecord> impact,
                                                         std::shared_ptr<MovePath> path) {
    // The captures are by value because Dispatch hands back a task, which may outlast this call's
    // parameters.
    return Dispatch(CheckConditionData(ability(), projectile, impact, path),
                    [projectile, impact, path](IProjectileImpact& handler) {
                        return handler.OnProjectileImpact(projectile, impact, path);
                    });
}

} // namespace DM
