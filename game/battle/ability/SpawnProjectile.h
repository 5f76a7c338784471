#pragma once
// SpawnProjectile: on an impact, spawns further projectiles of the ability
// at the hitting projectile and shoots them along the impact's normal. The
// new shots are handed to the avatar, which waits for them with its own shot;
// the effect itself completes at once.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/data/VariableReference.h"

namespace DM {

class SpawnProjectile : public PlayerAbilityEffect, public IProjectileImpact {
    ENGINE_TYPE(SpawnProjectile, PlayerAbilityEffect)
public:
    SpawnProjectile() = default;

    // How the new projectiles are spawned (prefab, repeat, angles, delays, area).
    std::shared_ptr<PlayerAbilityProjectile> projectileData = std::make_shared<PlayerAbilityProjectile>();
    // The steps each new projectile gets; designers must set it.
    std::shared_ptr<VariableReference> steps;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    // Spawns at the source's position; the copies, newest first, get their
    // steps, start aiming along the direction (not awaited) and are shot by the
    // avatar's entity with a boost of 1, each shot joining the avatar's shots.
    Engine::Task<> Spawn(Engine::Ref<Projectile> source, Engine::Vector2 direction);
};

} // namespace DM
