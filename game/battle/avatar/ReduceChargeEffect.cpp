/*
 * Calls Lose on the avatar's charge with the serialized amount, discards what it returns and
 * reports completion immediately.
 */
#include "game/battle/avatar/ReduceChargeEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ReduceChargeEffect, "DM") { type.Field("amount", &ReduceChargeEffect::amount); }

Engine::Task<> ReduceChargeEffect::Apply(Engine::Ref<Avatar> avatar) {
    Engine::Discard(avatar->charge()->Lose(amount));
    return Engine::CompletedTask();
}

} // namespace DM
