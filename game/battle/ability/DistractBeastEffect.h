#pragma once
// DistractBeastEffect: cancels planned attacks of the fight's beast so that
// they do not strike this turn: all of them, one active one at random, or the
// first attack enabled by an entity the impact hit (at most one, active or
// not). Without an impact the last mode logs an error and does nothing.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

class DistractBeastEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(DistractBeastEffect, UniversalPlayerAbilityEffect)
public:
    // Other values cancel nothing.
    enum class CancelMode : int32_t {
        All = 0,
        RandomActive = 1,
        FromImpact = 2,
    };

    DistractBeastEffect() = default;

    CancelMode cancelMode = CancelMode::RandomActive;

    Engine::Task<> Execute(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                           std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                           Engine::Ref<AreaOfEffect> area, int32_t stepsMoved) override;
    using UniversalPlayerAbilityEffect::Execute;
};

} // namespace DM
