#pragma once
// GainChargeEffect: gains the avatar's charge while an ability runs (GainResourceEffect), also once
// on the projectile step, the ability start and the ability end.
#include <cstdint>
#include <memory>

#include "game/battle/ability/GainResourceEffect.h"

namespace DM {

class GainChargeEffect : public GainResourceEffect,
                         public IProjectileTakeStep,
                         public IAbilityStart,
                         public IAbilityEnd {
    ENGINE_TYPE(GainChargeEffect, GainResourceEffect)
public:
    GainChargeEffect() = default;

    Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t step,
                                        std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnAbilityStart() override;
    Engine::Task<> OnAbilityEnd() override;

protected:
    std::shared_ptr<Resource> CounterOf(Avatar& avatar) const override;
};

} // namespace DM
