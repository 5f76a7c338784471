/*
 * Resolves the configured amount and hands it, with the prefab, to the ability's avatar. Nothing
 * is awaited, and the status is added last, so a missing prefab or avatar throws before the avatar
 * is changed.
 */
#include "game/battle/ability/ApplyPlayerStatusEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

ENGINE_DEFINE_TYPE(ApplyPlayerStatusEffect, "DM") {
    type.Field("statusEffectPrefab", &ApplyPlayerStatusEffect::statusEffectPrefab);
    type.Field("amount", &ApplyPlayerStatusEffect::amount);
}

Engine::Task<> ApplyPlayerStatusEffect::Execute() {
    if (!statusEffectPrefab) throw Engine::NullReferenceException(name() + ": the status prefab is not set.");
    const int32_t resolved = Resolve(amount, "amount");
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    avatar->AddStatusEffect(statusEffectPrefab, resolved);
    co_return;
}

} // namespace DM
