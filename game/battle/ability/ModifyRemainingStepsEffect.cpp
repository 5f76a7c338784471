#include "game/battle/ability/ModifyRemainingStepsEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/GameSettings.h"

namespace DM {

ENGINE_DEFINE_TYPE(ModifyRemainingStepsEffect, "DM") {
    type.Field("op", &ModifyRemainingStepsEffect::op);
    type.Field("value", &ModifyRemainingStepsEffect::value);
}

using Engine::Ref;

Engine::Task<> ModifyRemainingStepsEffect::Execute() {
    Ref<PlayerAbility> owner = ability();
    if (!owner || !owner->targetAvatar()) throw Engine::NullReferenceException(name() + ": no avatar owns the ability.");
    Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::NullReferenceException(name() + ": there are no game settings.");
    // A copy: the walk must not see projectiles added by what a change sets off.
    const Engine::List<Ref<Projectile>> aimed = owner->targetAvatar()->aimedProjectiles;
    for (const Ref<Projectile>& projectile : aimed) {
        if (!projectile) continue;  // destroyed since it was aimed
        const int32_t operand = Resolve(value, "value");
        const int32_t before = projectile->stepsRemaining;
        projectile->stepsRemaining = ModifyInt::Modify(before, op, operand);
        // The change, not the new count: a shot never crosses more boundaries than it was granted.
        const int32_t change = projectile->stepsRemaining - before;
        projectile->totalDistance = projectile->totalDistance + static_cast<float>(change) * settings->stepSize;
    }
    co_return;
}

} // namespace DM
