/*
 * Slows the avatar by keeping one -0.5 modifier on its step stat between start and stop.
 */
#include "game/battle/avatar/SluggishStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(SluggishStatus, "DM") {}

void SluggishStatus::StartListeners() {
    modifier = std::make_shared<PlayerStatModifier>(-0.5f);
    avatar->avatarSteps()->AddModifier(modifier);
}

void SluggishStatus::StopListeners() {
    // Removal needs the very object that was added; without one there is nothing to take back.
    if (!avatar || !modifier) return;
    avatar->avatarSteps()->RemoveModifier(modifier);
}

} // namespace DM
