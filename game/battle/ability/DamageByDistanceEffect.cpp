/*
 * Turns the distance a projectile has travelled into damage. Four projectile hooks check their
 * input and pass a target list to Deal, which computes one amount from stepsMoved and hands it to
 * the base's DealDamage with the whole list. All targets of one event therefore share the same
 * base amount.
 */
#include "game/battle/ability/DamageByDistanceEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(DamageByDistanceEffect, "DM") {
    type.Field("stepsPerDamage", &DamageByDistanceEffect::stepsPerDamage);
}

using Engine::Ref;
using Engine::Task;

int32_t DamageByDistanceEffect::CalcDamage(Ref<Projectile> projectile) const {
    // With the default of 3, 7 steps give 2 and 2 steps give 0; a result of 0 is still passed on
    // to DealDamage.
    return Engine::Div(projectile->stepsMoved, Resolve(stepsPerDamage, "stepsPerDamage"));
}

Task<> DamageByDistanceEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                  std::shared_ptr<MovePath>) {
    // Must come before hitEntities is read through the pointer in the call below.
    if (!impact) throw Engine::NullReferenceException(name() + ": an impact without its record.");
    Task<> dealt = Deal(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByDistanceEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                  std::shared_ptr<MovePath>) {
    if (!impact) throw Engine::NullReferenceException(name() + ": a pierce without its record.");
    Task<> dealt = Deal(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByDistanceEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile,
                                                      std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": an overlap without its record.");
    Task<> dealt = Deal(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByDistanceEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect> area) {
    if (!area || !area->entities()) throw Engine::NullReferenceException(name() + ": an area spawn without its area.");
    // A spawned area has no impact record, so null goes through Deal to DealDamage; code on that
    // path must not count on a record.
    Task<> dealt = Deal(projectile, nullptr, *area->entities());
    co_await dealt;
}

Task<> DamageByDistanceEffect::Deal(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                    Engine::List<Ref<Entity>> targets) {
    // Fixed before the damage is awaited, so steps the projectile makes meanwhile do not alter
    // this event's amount.
    const int32_t amount = CalcDamage(projectile);
    // The closing 0 sits where DamageEffect passes its configurable damageFlavor_; this effect
    // offers no such setting.
    Task<> dealt = DealDamage(amount, projectile, impact, targets, 0);
    co_await dealt;
}

} // namespace DM
