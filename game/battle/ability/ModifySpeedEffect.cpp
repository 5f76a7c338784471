/*
 * Scales the speed factor of the projectile an event brings. The six handlers pass that projectile
 * to Run, which calls Modify inside a coroutine; step count, path, impact and area are ignored.
 * The factor lives on the projectile, so this effect keeps no running state, and several such
 * effects multiply into the same value.
 */
#include "game/battle/ability/ModifySpeedEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifySpeedEffect, "DM") { type.Field("multiplier", &ModifySpeedEffect::multiplier); }

using Engine::Ref;
using Engine::Task;

void ModifySpeedEffect::Modify(Ref<Projectile> projectile) {
    if (!projectile) throw Engine::NullReferenceException(name() + ": the event brought no projectile.");
    // From a factor of 1, a multiplier of 0.5 gives 0.5 after one event and 0.25 after two. A
    // multiplier of 0 brings the factor to 0, and no later product lifts it again.
    projectile->speedMultiplier = projectile->speedMultiplier * multiplier;
}

Task<> ModifySpeedEffect::Run(Ref<Projectile> projectile) {
    Modify(projectile);
    co_return;
}

Task<> ModifySpeedEffect::OnProjectileTakeStep(Ref<Projectile> projectile, int32_t, std::shared_ptr<MovePath>) {
    // A plain return, not a coroutine: Run's task goes straight to the caller, as in the other
    // handlers.
    return Run(projectile);
}
Task<> ModifySpeedEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord>,
                                             std::shared_ptr<MovePath>) {
    return Run(projectile);
}
Task<> ModifySpeedEffect::OnDealtDamage(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord>) {
    return Run(projectile);
}
Task<> ModifySpeedEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect>) {
    return Run(projectile);
}
Task<> ModifySpeedEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord>) {
    return Run(projectile);
}
Task<> ModifySpeedEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord>,
                                             std::shared_ptr<MovePath>) {
    return Run(projectile);
}

} // namespace DM
