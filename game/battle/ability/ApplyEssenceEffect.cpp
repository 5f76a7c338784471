/*
 * Sends impacts and pierces through one gate, Apply, which decides whether the avatar's essence
 * still runs for this shot. Both handlers hand back Apply's task, and Apply awaits the essence, so
 * a caller that awaits the handler also waits for the essence to finish.
 */
#include "game/battle/ability/ApplyEssenceEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ApplyEssenceEffect, "DM") {}

Engine::Task<> ApplyEssenceEffect::OnProjectileImpact(Engine::Ref<Projectile> projectile,
                                                      std::shared_ptr<ImpactRecord> impact,
                                                      std::shared_ptr<MovePath> path) {
    return Apply(projectile, impact, path);
}

Engine::Task<> ApplyEssenceEffect::OnProjectilePierce(Engine::Ref<Projectile> projectile,
                                                      std::shared_ptr<ImpactRecord> impact,
                                                      std::shared_ptr<MovePath> path) {
    return Apply(projectile, impact, path);
}

Engine::Task<> ApplyEssenceEffect::Apply(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                         std::shared_ptr<MovePath> path) {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    Engine::Ref<Essence> essence = avatar->essence();
    // Tested before the path, so an avatar without an essence may be given a null path without an
    // exception.
    if (!essence) co_return;
    if (!path) throw Engine::NullReferenceException(name() + ": the essence needs the shot's path.");
    const int32_t limit = avatar->essenceActivations()->Calculate(essence->activations);
    // The limit itself still counts: with a limit of 2, the essence runs after 0, 1 or 2 bounces
    // and stops from the third on.
    if (path->bounceCount() > limit) co_return;
    Engine::Task<> applied = essence->Apply(projectile, impact);
    co_await applied;
}

} // namespace DM
