#pragma once
// ApplyEssenceEffect: runs the avatar's essence at a projectile impact or
// pierce, while the shot has not bounced more often than the avatar's
// essence-activations stat allows (computed from the essence's own base).
// Without an essence nothing happens.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class ImpactRecord;
class MovePath;
class Projectile;

class ApplyEssenceEffect : public PlayerAbilityEffect, public IProjectileImpact, public IProjectilePierce {
    ENGINE_TYPE(ApplyEssenceEffect, PlayerAbilityEffect)
public:
    ApplyEssenceEffect() = default;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;

    Engine::Task<> Apply(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                         std::shared_ptr<MovePath> path);
};

} // namespace DM
