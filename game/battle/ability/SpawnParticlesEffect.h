#pragma once
// SpawnParticlesEffect: shows a particle effect taken from the pool on its own
// object, placed, turned and parented by three settings that name where the
// particles belong (the avatar, the projectile, the impact or the hit tile).
// The particle goes back to the pool when it has finished; every ability end
// stops the emission of those still playing.
//
// When the event cannot supply what a setting asks for, the effect warns and
// falls back to the avatar (placement) or to none (parent, rotation). The
// parent and rotation fallbacks are written back to the settings and so hold
// for the rest of the component's life; the placement fallback is for the
// one run.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class ParticleEffect;

enum class ParticleEffectPosition : int32_t {
    Auto = 0,         // the projectile, else the impact point, else the avatar
    Avatar = 1,       // the fight avatar's position
    Projectile = 2,   // the projectile's position
    ImpactPoint = 3,  // the impact's position, z 0
    HitTile = 4,      // the first hit entity's tile centre (or its position without a tile)
};

enum class ParticleEffectRotation : int32_t {
    None = 0,                 // identity
    ProjectileDirection = 1,  // the projectile's move angle - 90
    PreImpact = 2,            // the impact's incoming angle - 90
    PostImpact = 3,           // the impact's outgoing angle - 90
    ImpactNormal = 4,         // the impact's normal angle + 90
};

enum class ParticleEffectParent : int32_t {
    None = 0,
    Avatar = 1,
    Projectile = 2,
    HitEntity = 3,  // the impact's first hit entity
};

class SpawnParticlesEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(SpawnParticlesEffect, UniversalPlayerAbilityEffect)
public:
    SpawnParticlesEffect() = default;

    ParticleEffectPosition position = ParticleEffectPosition::Auto;
    ParticleEffectRotation rotation = ParticleEffectRotation::None;
    ParticleEffectParent parent = ParticleEffectParent::None;
    // The pool on the same object, whose prefab is the particle effect.
    Engine::Ref<Kelmo::PrefabPool> pool;

    // Starts the particles (it does not wait for them); a failure faults the task.
    Engine::Task<> Execute(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                           std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                           Engine::Ref<AreaOfEffect> area, int32_t stepsMoved) override;
    // Stops the emission of every particle effect the pool has handed out, in the pool's order.
    void Cleanup() override;

protected:
    void Awake() override;

private:
    void Place(const Engine::Ref<ParticleEffect>& particle, const Engine::Ref<Projectile>& projectile,
               const std::shared_ptr<ImpactRecord>& impact);
};

} // namespace DM
