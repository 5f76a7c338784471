#pragma once
// StickToPartEffect: lodges a thrown dagger in the beast part its impact hit:
// the dagger is placed at the impact point, parented to the part, and its
// dagger item learns of the part. When the impact lists several live
// entities (a pierce), the dagger sticks in the first of them in list order,
// the one the shot met first.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class StickToPartEffect : public PlayerAbilityEffect, public IProjectileImpact {
    ENGINE_TYPE(StickToPartEffect, PlayerAbilityEffect)
public:
    StickToPartEffect() = default;

    // Nothing when no hit entity lives; a projectile without a dagger item
    // stays parented and the fault is logged.
    static void Attach(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
};

} // namespace DM
