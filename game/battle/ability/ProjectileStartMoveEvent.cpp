/*
 * Passes a projectile's start-of-move event on to the ability's handlers for it, subscribing when
 * the projectile is added and unsubscribing when it is removed.
 */
#include "game/battle/ability/ProjectileStartMoveEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileStartMoveEvent, "DM") {}

namespace {
using Handler = Projectile::StartMoveEvent::AsyncHandler;
} // namespace

void ProjectileStartMoveEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onStartMove->Add(Handler(this, &ProjectileStartMoveEvent::OnProjectileStartMove));
}

void ProjectileStartMoveEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onStartMove->Remove(Handler(this, &ProjectileStartMoveEvent::OnProjectileStartMove));
}

Engine::Task<> ProjectileStartMoveEvent::OnProjectileStartMove(Engine::Ref<Projectile> projectile) {
    // The event supplies only the projectile, so the impact and path slots stay empty; conditions
    // evaluated here must cope with both being absent.
    return Dispatch(CheckConditionData(ability(), projectile, {}, {}),
                    [projectile](IProjectileStartMove& handler) { return handler.OnProjectileStartMove(projectile); });
}

} // namespace DM
