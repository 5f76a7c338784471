#pragma once
// DamageByHealthPercentEffect: each target loses a share of its current
// health as base damage (the float product, floored), targets one after
// another, so a target listed twice loses its share of what the first hit
// left.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class DamageByHealthPercentEffect : public PlayerAbilityEffect,
                                    public IProjectileImpact,
                                    public IProjectilePierce,
                                    public IProjectileAoeOverlap,
                                    public IProjectileAoeSpawn {
    ENGINE_TYPE(DamageByHealthPercentEffect, PlayerAbilityEffect)
public:
    DamageByHealthPercentEffect() = default;

    // The share of a target's current health dealt as base damage.
    float percent = 0.5f;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    // The area's entities, with no impact.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;

    Engine::Task<> Damage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                          Engine::List<Engine::Ref<Entity>> targets);
};

} // namespace DM
