/*
 * Damages each target by a fraction of the health it has when its turn comes. Four projectile
 * hooks check their input and pass a target list to Damage, which loops over it and awaits each
 * hit before reading the next target's health. Unlike DamageEffect, it cannot hand over the whole
 * list at once, because the amount differs per target.
 */
#include "game/battle/ability/DamageByHealthPercentEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(DamageByHealthPercentEffect, "DM") { type.Field("percent", &DamageByHealthPercentEffect::percent); }

using Engine::Ref;
using Engine::Task;

Task<> DamageByHealthPercentEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                       std::shared_ptr<MovePath>) {
    if (!impact) throw Engine::NullReferenceException(name() + ": an impact without its record.");
    Task<> dealt = Damage(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByHealthPercentEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                       std::shared_ptr<MovePath>) {
    if (!impact) throw Engine::NullReferenceException(name() + ": a pierce without its record.");
    Task<> dealt = Damage(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByHealthPercentEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile,
                                                           std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": an overlap without its record.");
    Task<> dealt = Damage(projectile, impact, impact->hitEntities);
    co_await dealt;
}

Task<> DamageByHealthPercentEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect> area) {
    // Tests the area before its entity list, as the list is reached through the area and then
    // dereferenced below.
    if (!area || !area->entities()) throw Engine::NullReferenceException(name() + ": an area spawn without its area.");
    Task<> dealt = Damage(projectile, nullptr, *area->entities());
    co_await dealt;
}

Task<> DamageByHealthPercentEffect::Damage(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                           Engine::List<Ref<Entity>> targets) {
    for (int32_t i = 0; i < targets.Count(); ++i) {
        Ref<Entity> target = targets[i];
        // Read inside the loop, after the previous hit was awaited. At 0.5, a target with 15
        // health gets 7; if it loses exactly that and is listed again, it gets 4 from the
        // remaining 8.
        const int32_t health = target->health()->amount();
        // Flooring can bring small values down to nothing: at 0.5, a target with 1 health gets a
        // base damage of 0, so this share alone does not finish it off.
        const int32_t amount = Engine::Mathf::FloorToInt(percent * static_cast<float>(health));
        Task<> dealt = DealDamage(amount, projectile, impact, target, 0);
        // Awaiting here keeps the hits in sequence; starting them together could let a later read
        // miss the loss from an earlier hit.
        co_await dealt;
    }
}

} // namespace DM
