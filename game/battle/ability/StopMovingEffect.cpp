/*
 * Acts on the projectile within the call itself and waits for nothing, so the task it returns is
 * already complete.
 */
#include "game/battle/ability/StopMovingEffect.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(StopMovingEffect, "DM") {}

Engine::Task<> StopMovingEffect::Execute(PlayerAbilityTrigger, Engine::Ref<Projectile> projectile,
                                         std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>,
                                         Engine::Ref<AreaOfEffect>, int32_t) {
    if (!projectile) return Engine::CompletedTask();
    projectile->Stop();
    // Without an impact, as on a taken step, there is no incoming direction to restore and the
    // current one stays.
    if (impact) projectile->moveDir = impact->preImpactDir;
    return Engine::CompletedTask();
}

} // namespace DM
