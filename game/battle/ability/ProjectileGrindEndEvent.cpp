/*
 * Forwards the end of a grind to the ability's effects, by a handler that is attached to the
 * projectile on registration and detached on removal.
 */
#include "game/battle/ability/ProjectileGrindEndEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileGrindEndEvent, "DM") {}

namespace {
using Handler = Projectile::PathEvent::AsyncHandler;
} // namespace

void ProjectileGrindEndEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    // Grind begin and grind end share the PathEvent type, so the compiler would accept either
    // member here; adding and removing must both use onGrindEnd.
    projectile->onGrindEnd->Add(Handler(this, &ProjectileGrindEndEvent::OnProjectileGrindEnd));
}

void ProjectileGrindEndEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onGrindEnd->Remove(Handler(this, &ProjectileGrindEndEvent::OnProjectileGrindEnd));
}

Engine::Task<> ProjectileGrindEndEvent::OnProjectileGrindEnd(Engine::Ref<Projectile> projectile,
                                                             std::shared_ptr<MovePath> path) {
    // The ability is read at each raise, not at registration, and goes into the condition data
    // with the path.
    return Dispatch(
        CheckConditionData(ability(), projectile, {}, path),
        [projectile, path](IProjectileGrindEnd& handler) { return handler.OnProjectileGrindEnd(projectile, path); });
}

} // namespace DM
