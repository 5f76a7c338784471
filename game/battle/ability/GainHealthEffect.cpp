/*
 * Heals the entity of the ability's target avatar by a resolved amount.
 */
#include "game/battle/ability/GainHealthEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainHealthEffect, "DM") { type.Field("amount", &GainHealthEffect::amount); }

Engine::Task<> GainHealthEffect::Execute() {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    // Both are checked before the amount is resolved, as the health belongs to the entity and not
    // to the avatar.
    if (!avatar || !avatar->entity()) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    const int32_t gain = Resolve(amount, "amount");
    // The task is dropped on purpose, so the ability goes on without waiting for the gain.
    Engine::Discard(avatar->entity()->health()->Gain(gain));
    co_return;
}

} // namespace DM
