/*
 * Passes the serialized amount to Lose on the avatar's actions and returns a finished task, so
 * whoever awaits Apply continues at once.
 */
#include "game/battle/avatar/ReduceActionsEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ReduceActionsEffect, "DM") { type.Field("amount", &ReduceActionsEffect::amount); }

Engine::Task<> ReduceActionsEffect::Apply(Engine::Ref<Avatar> avatar) {
    Engine::Discard(avatar->actions()->Lose(amount));
    return Engine::CompletedTask();
}

} // namespace DM
