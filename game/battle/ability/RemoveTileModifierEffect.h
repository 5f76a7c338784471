#pragma once
// RemoveTileModifierEffect: strips one kind of tile modifier (the runtime
// type of `tileModifierPrefab`) from the live beast parts an event reaches;
// a redirecting part passes the removal on to its target. Dead parts keep
// their modifiers.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class TileModifier;

class RemoveTileModifierEffect : public PlayerAbilityEffect,
                                 public IProjectileImpact,
                                 public IProjectilePierce,
                                 public IProjectileAoeOverlap,
                                 public IProjectileAoeSpawn,
                                 public IDealtDamage,
                                 public IDaggerDetach {
    ENGINE_TYPE(RemoveTileModifierEffect, PlayerAbilityEffect)
public:
    RemoveTileModifierEffect() = default;

    // Its runtime type is the kind removed; a missing one faults the task at the first live part.
    Engine::Ref<TileModifier> tileModifierPrefab;

    Engine::Task<> Remove(Engine::List<Engine::Ref<Entity>> entities);
    Engine::Task<> Remove(Engine::Ref<Entity> entity);

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    // The entities the area holds when it is spawned (normally none yet).
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
    // Damage dealt without an impact (an area's) removes nothing.
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnDaggerDetach(Engine::Ref<Entity> entity) override;

private:
    Engine::Task<> RemoveHits(std::shared_ptr<ImpactRecord> impact);
};

} // namespace DM
