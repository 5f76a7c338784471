/*
 * Forwards the end of a projectile's shot to the ability's effects. Registration adds one handler
 * to onEndMove and removal takes it off; in between, the handler dispatches the projectile with
 * its path.
 */
#include "game/battle/ability/ProjectileEndMoveEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileEndMoveEvent, "DM") {}

namespace {
using Handler = Projectile::EndMoveEvent::AsyncHandler;
} // namespace

void ProjectileEndMoveEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onEndMove->Add(Handler(this, &ProjectileEndMoveEvent::OnProjectileEndMove));
}

void ProjectileEndMoveEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onEndMove->Remove(Handler(this, &ProjectileEndMoveEvent::OnProjectileEndMove));
}

Engine::Task<> ProjectileEndMoveEvent::OnProjectileEndMove(Engine::Ref<Projectile> projectile,
                                                           std::shared_ptr<MovePath> path) {
    // This is no coroutine, so its parameters die on return; the lambda captures copies to keep
    // the projectile and path usable while the returned task runs.
    return Dispatch(
        CheckConditionData(ability(), projectile, {}, path),
        [projectile, path](IProjectileEndMove& handler) { return handler.OnProjectileEndMove(projectile, path); });
}

} // namespace DM
