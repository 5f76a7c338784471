#pragma once
// DamageAdjacentTilesEffect: the beast tiles an impact or a pierce hit, and
// every tile next to them, are damaged one at a time in the order they were
// first met, with a pause of engine time after each damaged tile. Dead tiles
// and tiles without an entity are passed over without a pause.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class DamageAdjacentTilesEffect : public PlayerAbilityEffect, public IProjectileImpact, public IProjectilePierce {
    ENGINE_TYPE(DamageAdjacentTilesEffect, PlayerAbilityEffect)
public:
    DamageAdjacentTilesEffect() = default;

    // The base damage dealt to each tile; designers must set it.
    std::shared_ptr<VariableReference> damage;
    // Seconds of engine time after each damaged tile.
    float hitPause = 0.1f;

    // `damage` resolved for the ability.
    int32_t realDamage() const;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;

    // Needs the fight's beast and its adjacency matrix.
    Engine::Task<> Damage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);
};

} // namespace DM
