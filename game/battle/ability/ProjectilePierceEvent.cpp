/*
 * Carries a projectile's pierce event to the ability's pierce handlers. The subscription lasts
 * from the add callback to the remove callback, and in between each raise becomes one Dispatch
 * call whose task is returned to the raiser.
 */
#include "game/battle/ability/ProjectilePierceEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectilePierceEvent, "DM") {}

namespace {
using Handler = Projectile::ImpactEvent::AsyncHandler;
} // namespace

void ProjectilePierceEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onPierce->Add(Handler(this, &ProjectilePierceEvent::OnProjectilePierce));
}

void ProjectilePierceEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    // Change this together with the add above: a different method here would leave the original
    // subscription in place.
    projectile->onPierce->Remove(Handler(this, &ProjectilePierceEvent::OnProjectilePierce));
}

Engine::Task<> ProjectilePierceEvent::OnProjectilePierce(Engine::Ref<Projectile> projectile,
                                                         std::shared_ptr<ImpactRecord> impact,
                                                         std::shared_ptr<MovePath> path) {
    // Impact and path go in twice, once for the condition check and once, through the lambda, for
    // the handlers.
    return Dispatch(CheckConditionData(ability(), projectile, impact, path),
                    [projectile, impact, path](IProjectilePierce& handler) {
                        return handler.OnProjectilePierce(projectile, impact, path);
                    });
}

} // namespace DM
