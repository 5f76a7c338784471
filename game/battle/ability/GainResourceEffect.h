#pragma once
// GainResourceEffect: the base of the effects that gain one of the avatar's
// counters while an ability runs: the impact record's hit count times
// `amount` on an impact, a pierce or dealt damage, `amount` once on the other
// events a kind listens to. The gain is started, not awaited.
#include <cstdint>
#include <memory>

#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/core/Resource.h"
#include "game/data/VariableReference.h"

namespace DM {

class Avatar;

class GainResourceEffect : public PlayerAbilityEffect,
                           public IProjectileImpact,
                           public IProjectilePierce,
                           public IDealtDamage,
                           public IProjectileAoeOverlap,
                           public IProjectileAoeSpawn {
    ENGINE_TYPE(GainResourceEffect, PlayerAbilityEffect)
public:
    // Serialized: the gain per unit.
    std::shared_ptr<VariableReference> amount;

    // Starts the counter's gain of multiplier x amount.
    void Gain(int32_t multiplier);

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    // Nothing for damage dealt without an impact (an area spawn's).
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;

protected:
    GainResourceEffect() = default;

    // The avatar's counter this kind gains; null when the avatar is not in a fight.
    virtual std::shared_ptr<Resource> CounterOf(Avatar& avatar) const = 0;

private:
    std::shared_ptr<Resource> Counter() const;
};

} // namespace DM
