#pragma once
// DamageByDistanceEffect: like a damage effect, but the base amount is the
// steps the projectile has travelled in its shot divided (toward zero) by
// stepsPerDamage, computed once per call when the event is raised.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class DamageByDistanceEffect : public PlayerAbilityEffect,
                               public IProjectileImpact,
                               public IProjectilePierce,
                               public IProjectileAoeOverlap,
                               public IProjectileAoeSpawn {
    ENGINE_TYPE(DamageByDistanceEffect, PlayerAbilityEffect)
public:
    DamageByDistanceEffect() = default;

    // Travelled steps that make one point of base damage.
    std::shared_ptr<VariableReference> stepsPerDamage = std::make_shared<VariableReference>(3);

    // A stepsPerDamage of 0 is a DivideByZeroException.
    int32_t CalcDamage(Engine::Ref<Projectile> projectile) const;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    // The area's entities, with no impact.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;

private:
    Engine::Task<> Deal(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                        Engine::List<Engine::Ref<Entity>> targets);
};

} // namespace DM
