#pragma once
// SpawnParticlesDEPRECATEDEffect: the older particle effect. It makes a new
// copy of a particle prefab at a fixed place per event and never removes or
// pools it (the prefab is expected to remove itself).
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class SpawnParticlesDEPRECATEDEffect : public PlayerAbilityEffect,
                                       public IAbilityStart,
                                       public IDealtDamage,
                                       public IProjectileImpact,
                                       public IProjectileAoeSpawn,
                                       public IProjectileAoeOverlap {
    ENGINE_TYPE(SpawnParticlesDEPRECATEDEffect, PlayerAbilityEffect)
public:
    SpawnParticlesDEPRECATEDEffect() = default;

    Engine::Ref<Engine::GameObject> particlePrefab;

    // A new copy of the prefab at the position, turned by the angle (degrees) about the view axis.
    Engine::Ref<Engine::GameObject> Spawn(Engine::Vector3 position, float angle);

    // At the ability's avatar.
    Engine::Task<> OnAbilityStart() override;
    // At the impact, turned by its normal; nothing for damage dealt without an impact.
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    // At the impact, turned by its normal.
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    // At the projectile.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;

private:
    void SpawnAt(const std::shared_ptr<ImpactRecord>& impact);
    void SpawnAt(const Engine::Ref<Projectile>& projectile);
};

} // namespace DM
