/*
 * Calls Lose on the avatar's ammo with the serialized amount; the returned task is already
 * complete and carries no outcome.
 */
#include "game/battle/avatar/ReduceAmmoEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ReduceAmmoEffect, "DM") { type.Field("amount", &ReduceAmmoEffect::amount); }

Engine::Task<> ReduceAmmoEffect::Apply(Engine::Ref<Avatar> avatar) {
    Engine::Discard(avatar->ammo()->Lose(amount));
    return Engine::CompletedTask();
}

} // namespace DM
