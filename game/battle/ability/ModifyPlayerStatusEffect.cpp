/*
 * Finds or creates a status on the target avatar, changes its value by mode and then checks
 * whether anything is left of it. The order matters: a created status starts at 0, so the empty
 * check has to come after the change.
 */
#include "game/battle/ability/ModifyPlayerStatusEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyPlayerStatusEffect, "DM") {
    type.Field("statusEffectPrefab", &ModifyPlayerStatusEffect::statusEffectPrefab);
    type.Field("addIfMissing", &ModifyPlayerStatusEffect::addIfMissing);
    type.Field("mode", &ModifyPlayerStatusEffect::mode);
    type.Field("amount", &ModifyPlayerStatusEffect::amount);
}

Engine::Task<> ModifyPlayerStatusEffect::Execute() {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    if (!statusEffectPrefab) throw Engine::NullReferenceException(name() + ": statusEffectPrefab is not set.");
    // The prefab has two uses: its runtime type is the search key here, and it is what
    // AddStatusEffect is given below.
    Engine::Ref<StatusEffect> status = avatar->GetStatusEffectOfType(statusEffectPrefab->GetType());
    if (!status) {
        // Without addIfMissing a missing status ends the run quietly, before amount is resolved.
        if (!addIfMissing) co_return;
        // The operation below gives the new status its value; a mode outside the three leaves it
        // at the starting 0.
        status = avatar->AddStatusEffect(statusEffectPrefab, 0);
    }
    const int32_t value = Resolve(amount, "amount");
    // The amount changes within each call; the change events go on by themselves.
    switch (mode) {
        case ModifyMode::Set: Engine::Discard(status->value()->SetAmount(value)); break;
        case ModifyMode::Gain: Engine::Discard(status->value()->Gain(value)); break;
        case ModifyMode::Lose: Engine::Discard(status->value()->Lose(value)); break;
        default: break;
    }
    // A status refused on arrival (protection) is off the list already.
    if (status->value()->isEmpty() && avatar->statusEffects.Contains(status)) avatar->RemoveStatusEffect(status);
}

} // namespace DM
