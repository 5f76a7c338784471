#pragma once
// LoseChargeEffect: removes a fixed amount of the avatar's charge, or all of
// it, on an impact, a pierce or the ability's start, awaiting the loss.
#include <cstdint>
#include <memory>

#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class Avatar;

class LoseChargeEffect : public PlayerAbilityEffect,
                         public IProjectileImpact,
                         public IProjectilePierce,
                         public IAbilityStart {
    ENGINE_TYPE(LoseChargeEffect, PlayerAbilityEffect)
public:
    // Other values change nothing.
    enum class LossMode : int32_t {
        Fixed = 0,
        All = 1,
    };

    LoseChargeEffect() = default;

    // Serialized.
    LossMode lossMode = LossMode::Fixed;
    // Used with Fixed.
    std::shared_ptr<VariableReference> fixedLoss = std::make_shared<VariableReference>(1);

    Engine::Task<> LoseCharge(Engine::Ref<Avatar> avatar);

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnAbilityStart() override;
};

} // namespace DM
