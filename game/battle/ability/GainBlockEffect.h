#pragma once
// GainBlockEffect: gains the block of the avatar's entity while an ability runs (GainResourceEffect), also once
// on the ability start.
#include <cstdint>
#include <memory>

#include "game/battle/ability/GainResourceEffect.h"

namespace DM {

class GainBlockEffect : public GainResourceEffect,
                        public IAbilityStart {
    ENGINE_TYPE(GainBlockEffect, GainResourceEffect)
public:
    GainBlockEffect() = default;

    Engine::Task<> OnAbilityStart() override;

protected:
    std::shared_ptr<Resource> CounterOf(Avatar& avatar) const override;
};

} // namespace DM
