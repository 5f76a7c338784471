/*
 * Forwards the start of a grind to the ability's effects. A handler sits on the projectile's
 * onGrindBegin between registration and removal, and its task comes from Dispatch, so whoever
 * awaits the event waits for the effects too.
 */
#include "game/battle/ability/ProjectileGrindBeginEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileGrindBeginEvent, "DM") {}

namespace {
using Handler = Projectile::PathEvent::AsyncHandler;
} // namespace

void ProjectileGrindBeginEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onGrindBegin->Add(Handler(this, &ProjectileGrindBeginEvent::OnProjectileGrindBegin));
}

void ProjectileGrindBeginEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onGrindBegin->Remove(Handler(this, &ProjectileGrindBeginEvent::OnProjectileGrindBegin));
}

Engine::Task<> ProjectileGrindBeginEvent::OnProjectileGrindBegin(Engine::Ref<Projectile> projectile,
                                                                 std::shared_ptr<MovePath> path) {
    // The impact slot stays empty because the event delivers only a projectile and a path; a
    // condition used here has no impact to look at.
    return Dispatch(CheckConditionData(ability(), projectile, {}, path),
                    [projectile, path](IProjectileGrindBegin& handler) {
                        return handler.OnProjectileGrindBegin(projectile, path);
                    });
}

} // namespace DM
