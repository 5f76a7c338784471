#pragma once
// GainAmmoEffect: gains the avatar's ammo while an ability runs (GainResourceEffect), also once
// on the ability start and the ability end.
#include <cstdint>
#include <memory>

#include "game/battle/ability/GainResourceEffect.h"

namespace DM {

class GainAmmoEffect : public GainResourceEffect,
                       public IAbilityStart,
                       public IAbilityEnd {
    ENGINE_TYPE(GainAmmoEffect, GainResourceEffect)
public:
    GainAmmoEffect() = default;

    Engine::Task<> OnAbilityStart() override;
    Engine::Task<> OnAbilityEnd() override;

protected:
    std::shared_ptr<Resource> CounterOf(Avatar& avatar) const override;
};

} // namespace DM
