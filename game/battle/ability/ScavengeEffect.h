#pragma once
// ScavengeEffect: throws pickups out of an impact point: a count drawn from
// `pickupCount`, each in a random direction to a distance drawn from
// `distanceRange`, turned by an angle from `rotationRange`. A missing prefab
// faults the task.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "kelmo/containers/FloatRange.h"
#include "kelmo/containers/IntRange.h"

namespace DM {

class ScavengeEffect : public PlayerAbilityEffect, public IProjectileImpact, public IProjectilePierce {
    ENGINE_TYPE(ScavengeEffect, PlayerAbilityEffect)
public:
    ScavengeEffect() = default;

    Engine::Ref<Engine::GameObject> pickupPrefab;
    Kelmo::IntRange pickupCount{1, 1};
    // Degrees.
    Kelmo::FloatRange rotationRange{0.0f, 360.0f};
    // World units from the impact point.
    Kelmo::FloatRange distanceRange{100.0f, 200.0f};

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    // Completes at once.
    Engine::Task<> SpawnLoot(Engine::Vector2 position);

private:
    Engine::Task<> SpawnAt(std::shared_ptr<ImpactRecord> impact);
};

} // namespace DM
