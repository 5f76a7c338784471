#pragma once
// MultiAoeDamage: after a projectile's move ends, flashes the projectile's
// own area `count` times, one `delay` apart, without waiting for the flashes
// (they overlap), then waits one more delay and completes.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class MultiAoeDamage : public PlayerAbilityEffect, public IProjectileEndMove {
    ENGINE_TYPE(MultiAoeDamage, PlayerAbilityEffect)
public:
    MultiAoeDamage() = default;

    // Engine seconds before each flash and after the last.
    float delay = 0.075f;
    // The number of flashes; designers must set it.
    std::shared_ptr<VariableReference> count;

    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) override;
};

} // namespace DM
