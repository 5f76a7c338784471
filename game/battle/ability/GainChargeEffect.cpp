/*
 * Points the shared gain logic at the avatar's charge. The step number is ignored, so each
 * reported step gains the same: 4 steps with an amount of 1 give 4, besides start and end.
 */
#include "game/battle/ability/GainChargeEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainChargeEffect, "DM") {}

std::shared_ptr<Resource> GainChargeEffect::CounterOf(Avatar& avatar) const { return avatar.charge(); }

Engine::Task<> GainChargeEffect::OnProjectileTakeStep(Engine::Ref<Projectile>, int32_t, std::shared_ptr<MovePath>) {
    Gain(1);
    co_return;
}

Engine::Task<> GainChargeEffect::OnAbilityStart() {
    Gain(1);
    co_return;
}

Engine::Task<> GainChargeEffect::OnAbilityEnd() {
    Gain(1);
    co_return;
}

} // namespace DM
