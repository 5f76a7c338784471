/*
 * Relays a projectile's step event to the ability's step handlers, with a subscription that begins
 * when the projectile is added and ends when it is removed.
 */
#include "game/battle/ability/ProjectileTakeStepEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileTakeStepEvent, "DM") {}

namespace {
using Handler = Projectile::TakeStepEvent::AsyncHandler;
} // namespace

void ProjectileTakeStepEvent::OnProjectileAdded(Engine::Ref<Projectile> projectile) {
    projectile->onTakeStep->Add(Handler(this, &ProjectileTakeStepEvent::OnProjectileTakeStep));
}

void ProjectileTakeStepEvent::OnProjectileRemoved(Engine::Ref<Projectile> projectile) {
    projectile->onTakeStep->Remove(Handler(this, &ProjectileTakeStepEvent::OnProjectileTakeStep));
}

Engine::Task<> ProjectileTakeStepEvent::OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                                             std::shared_ptr<MovePath> path) {
    // The impact slot is empty because a step brings no impact record. The step count is not part
    // of the condition data either: it reaches the handlers through the lambda, so conditions
    // cannot filter on it here.
    return Dispatch(CheckConditionData(ability(), projectile, {}, path),
                    [projectile, stepsMoved, path](IProjectileTakeStep& handler) {
                        return handler.OnProjectileTakeStep(projectile, stepsMoved, path);
                    });
}

} // namespace DM
