/*
 * Points the shared gain logic at the entity's block. An avatar without an entity yields null,
 * which Counter reports as an exception.
 */
#include "game/battle/ability/GainBlockEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainBlockEffect, "DM") {}

std::shared_ptr<Resource> GainBlockEffect::CounterOf(Avatar& avatar) const { return avatar.entity() ? avatar.entity()->block() : nullptr; }

Engine::Task<> GainBlockEffect::OnAbilityStart() {
    Gain(1);
    co_return;
}

} // namespace DM
