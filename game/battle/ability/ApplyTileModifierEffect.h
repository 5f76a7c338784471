#pragma once
// ApplyTileModifierEffect: puts a copy of its modifier on each living beast
// part that an impact, a pierce, an area, dealt damage or an attached dagger
// names, unless the part already carries one of that kind. A hit on a
// redirect part places it on the part the redirect stands for.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class AreaOfEffect;
class Entity;
class ImpactRecord;
class MovePath;
class Projectile;
class TileModifier;

class ApplyTileModifierEffect : public PlayerAbilityEffect,
                                public IProjectileImpact,
                                public IProjectilePierce,
                                public IProjectileAoeOverlap,
                                public IProjectileAoeSpawn,
                                public IDealtDamage,
                                public IDaggerAttach {
    ENGINE_TYPE(ApplyTileModifierEffect, PlayerAbilityEffect)
public:
    ApplyTileModifierEffect() = default;

    Engine::Ref<TileModifier> tileModifierPrefab() const { return tileModifierPrefab_; }
    void tileModifierPrefab(Engine::Ref<TileModifier> value) { tileModifierPrefab_ = std::move(value); }

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
    // Damage dealt without an impact (an area as it spawns) names no entity: nothing.
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnDaggerAttach(Engine::Ref<Entity> entity) override;

    // Each entity in list order, one after another.
    Engine::Task<> Apply(Engine::List<Engine::Ref<Entity>> entities);
    Engine::Task<> Apply(Engine::Ref<Entity> entity);

private:
    void ApplyTo(Engine::Ref<Entity> entity);

    Engine::Ref<TileModifier> tileModifierPrefab_;
};

} // namespace DM
