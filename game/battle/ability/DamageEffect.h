#pragma once
// DamageEffect: deals a configured amount to every entity an impact, a pierce
// or an area of effect names, all targets at once. The amount is resolved once
// per call; every hit goes through the effect base's DealDamage.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class DamageEffect : public PlayerAbilityEffect,
                     public IProjectileImpact,
                     public IProjectilePierce,
                     public IProjectileAoeOverlap,
                     public IProjectileAoeSpawn {
    ENGINE_TYPE(DamageEffect, PlayerAbilityEffect)
public:
    // The ability variable a new effect refers to.
    static constexpr const char* kDefaultVariableId = "damage";

    DamageEffect() = default;

    // The base damage.
    std::shared_ptr<VariableReference> damage = std::make_shared<VariableReference>(Engine::String(kDefaultVariableId));

    // `damage` resolved for the ability.
    int32_t realDamage() const;

    int32_t damageFlavor() const { return damageFlavor_; }
    void damageFlavor(int32_t value) { damageFlavor_ = value; }

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    // The area's entities, with no impact.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;

    Engine::Task<> Execute(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                           Engine::List<Engine::Ref<Entity>> targets);

private:
    // Passed unchanged with every damage, as the damage kind.
    int32_t damageFlavor_ = 0;
};

} // namespace DM
