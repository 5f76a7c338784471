#pragma once
// ModifySpeedEffect: multiplies a projectile's speed factor each time one of
// its events fires, so repeated events compound (0.9 on every step leaves
// 0.9 to the power of the steps taken). A missing projectile faults the task.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class ModifySpeedEffect : public PlayerAbilityEffect,
                          public IProjectileTakeStep,
                          public IProjectileImpact,
                          public IDealtDamage,
                          public IProjectileAoeSpawn,
                          public IProjectileAoeOverlap,
                          public IProjectilePierce {
    ENGINE_TYPE(ModifySpeedEffect, PlayerAbilityEffect)
public:
    ModifySpeedEffect() = default;

    float multiplier = 1.0f;

    // speedMultiplier times multiplier; NullReferenceException without a projectile.
    void Modify(Engine::Ref<Projectile> projectile);

    Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                        std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;

private:
    // The change as a task: a missing projectile becomes its fault.
    Engine::Task<> Run(Engine::Ref<Projectile> projectile);
};

} // namespace DM
