#pragma once
// GainActionsEffect: gains the avatar's actions while an ability runs (GainResourceEffect), also once
// on the ability end.
#include <cstdint>
#include <memory>

#include "game/battle/ability/GainResourceEffect.h"

namespace DM {

class GainActionsEffect : public GainResourceEffect,
                          public IAbilityEnd {
    ENGINE_TYPE(GainActionsEffect, GainResourceEffect)
public:
    GainActionsEffect() = default;

    Engine::Task<> OnAbilityEnd() override;

protected:
    std::shared_ptr<Resource> CounterOf(Avatar& avatar) const override;
};

} // namespace DM
