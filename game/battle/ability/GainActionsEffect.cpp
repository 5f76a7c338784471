/*
 * Points the shared gain logic at the avatar's actions and adds the ability's end as a further
 * trigger.
 */
#include "game/battle/ability/GainActionsEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainActionsEffect, "DM") {}

std::shared_ptr<Resource> GainActionsEffect::CounterOf(Avatar& avatar) const { return avatar.actions(); }

Engine::Task<> GainActionsEffect::OnAbilityEnd() {
    Gain(1);
    co_return;
}

} // namespace DM
