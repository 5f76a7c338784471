#pragma once
// StopMovingEffect: ends the projectile's flight at its next frame check and,
// when the event came with an impact, turns it back to its incoming direction
// (a shot that bounced ends facing the way it came in). Events without a
// projectile, or with one already destroyed, do nothing.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

class StopMovingEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(StopMovingEffect, UniversalPlayerAbilityEffect)
public:
    StopMovingEffect() = default;

    Engine::Task<> Execute(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                           std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                           Engine::Ref<AreaOfEffect> area, int32_t stepsMoved) override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
