/*
 * Reaches block through the avatar's entity, not the avatar itself, and calls Lose there with the
 * serialized amount, discarding the result.
 */
#include "game/battle/avatar/ReduceBlockEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ReduceBlockEffect, "DM") { type.Field("amount", &ReduceBlockEffect::amount); }

Engine::Task<> ReduceBlockEffect::Apply(Engine::Ref<Avatar> avatar) {
    Engine::Discard(avatar->entity()->block()->Lose(amount));
    return Engine::CompletedTask();
}

} // namespace DM
