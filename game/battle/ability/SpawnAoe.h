#pragma once
// SpawnAoe: flashes its own area prefab at the projectile's position, scaled
// by the projectile's area data, and waits until the area has flashed and
// gone. On the ability's start the projectile is the avatar's own.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class AreaOfEffect;

class SpawnAoe : public PlayerAbilityEffect,
                 public IAbilityStart,
                 public IProjectileImpact,
                 public IProjectileEndMove,
                 public IProjectilePierce {
    ENGINE_TYPE(SpawnAoe, PlayerAbilityEffect)
public:
    SpawnAoe() = default;

    Engine::Ref<AreaOfEffect> aoePrefab;

    // The area at the projectile along the direction; a projectile without
    // area data faults the task.
    Engine::Task<> FlashAoe(Engine::Ref<Projectile> projectile, Engine::Vector2 direction,
                            std::shared_ptr<ImpactRecord> impact);

    Engine::Task<> OnAbilityStart() override;
    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
};

} // namespace DM
