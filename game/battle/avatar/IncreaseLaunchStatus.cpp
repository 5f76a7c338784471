/*
 * Holds a 0.5 modifier on the avatar's projectile step stat from StartListeners until
 * StopListeners.
 */
#include "game/battle/avatar/IncreaseLaunchStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(IncreaseLaunchStatus, "DM") {}

void IncreaseLaunchStatus::StartListeners() {
    modifier = std::make_shared<PlayerStatModifier>(0.5f);
    avatar->projectileSteps()->AddModifier(modifier);
}

void IncreaseLaunchStatus::StopListeners() {
    // Without a modifier StartListeners has not run, so nothing needs removing.
    if (!avatar || !value() || !modifier) return;
    avatar->projectileSteps()->RemoveModifier(modifier);
}

} // namespace DM
