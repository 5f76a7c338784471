#pragma once
// WrapArenaEffect: undoes the bounce of an impact (the projectile keeps its
// incoming direction) and, when a probe 500 units ahead along that direction
// lies beyond an edge of the fight's arena, mirrors the position across that
// axis, so a shot that hit a wall carries on from the opposite side. Its
// conditions decide which impacts it answers (normally wall impacts only).
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class WrapArenaEffect : public PlayerAbilityEffect, public IProjectileImpact {
    ENGINE_TYPE(WrapArenaEffect, PlayerAbilityEffect)
public:
    // How far ahead the edge probe looks, in world units.
    static constexpr float kProbeDistance = 500.0f;

    WrapArenaEffect() = default;

    // Needs the projectile, the impact and the fight's arena; a missing one faults the task.
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
};

} // namespace DM
