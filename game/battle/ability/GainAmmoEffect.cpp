/*
 * Points the shared gain logic at the avatar's ammo. An ability that runs from start to end gains
 * the amount at both.
 */
#include "game/battle/ability/GainAmmoEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainAmmoEffect, "DM") {}

std::shared_ptr<Resource> GainAmmoEffect::CounterOf(Avatar& avatar) const { return avatar.ammo(); }

Engine::Task<> GainAmmoEffect::OnAbilityStart() {
    Gain(1);
    co_return;
}

Engine::Task<> GainAmmoEffect::OnAbilityEnd() {
    Gain(1);
    co_return;
}

} // namespace DM
