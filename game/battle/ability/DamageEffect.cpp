/*
 * Deals one configured amount to all targets of a projectile event. The four hooks are plain
 * functions, not coroutines: each checks its input and returns the task of Execute, which resolves
 * the amount and awaits the base's DealDamage. Since they have no coroutine body to carry an
 * exception, they report bad input as an already failed task.
 */
#include "game/battle/ability/DamageEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(DamageEffect, "DM") {
    type.Field("damageFlavor", &DamageEffect::damageFlavor_, Engine::FieldAccess::Private);
    type.Field("damage", &DamageEffect::damage);
}

using Engine::Ref;
using Engine::Task;

int32_t DamageEffect::realDamage() const { return Resolve(damage, "damage"); }

Task<> DamageEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                        std::shared_ptr<MovePath>) {
    // A throw here would escape from the call itself; FromException places the error in the
    // returned task, so the caller meets it in the same place as an error from Execute.
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": an impact without its record."));
    return Execute(projectile, impact, impact->hitEntities);
}

Task<> DamageEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                        std::shared_ptr<MovePath>) {
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": a pierce without its record."));
    return Execute(projectile, impact, impact->hitEntities);
}

Task<> DamageEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    if (!impact)
        return Engine::FromException(Engine::NullReferenceException(name() + ": an overlap without its record."));
    return Execute(projectile, impact, impact->hitEntities);
}

Task<> DamageEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect> area) {
    if (!area || !area->entities())
        return Engine::FromException(Engine::NullReferenceException(name() + ": an area spawn without its area."));
    // Null stands for the absent impact record, as an area's spawn is not a hit; the targets come
    // from the area instead.
    return Execute(projectile, nullptr, *area->entities());
}

Task<> DamageEffect::Execute(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                             Engine::List<Ref<Entity>> targets) {
    // Resolved inside the coroutine rather than in the hooks, so a failure to resolve also arrives
    // through the task.
    const int32_t amount = realDamage();
    // The whole list goes into one call with a single amount, so no target's damage depends on
    // what another target lost.
    Task<> dealt = DealDamage(amount, projectile, impact, targets, damageFlavor_);
    co_await dealt;
}

} // namespace DM
