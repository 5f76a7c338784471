/*
 * Holds a 0.5 modifier on the avatar's own step stat from StartListeners until StopListeners.
 */
#include "game/battle/avatar/IncreaseHasteStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(IncreaseHasteStatus, "DM") {}

void IncreaseHasteStatus::StartListeners() {
    // Kept in the member because StopListeners removes this same object.
    modifier = std::make_shared<PlayerStatModifier>(0.5f);
    avatar->avatarSteps()->AddModifier(modifier);
}

void IncreaseHasteStatus::StopListeners() {
    if (!avatar || !value() || !modifier) return;
    avatar->avatarSteps()->RemoveModifier(modifier);
}

} // namespace DM
