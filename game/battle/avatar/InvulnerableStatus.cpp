/*
 * Raises a flag on the avatar's entity at the start and lowers it at the stop.
 */
#include "game/battle/avatar/InvulnerableStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(InvulnerableStatus, "DM") {}

void InvulnerableStatus::StartListeners() { avatar->entity()->isInvulnerable = true; }

void InvulnerableStatus::StopListeners() {
    // With the avatar or its entity gone, there is no flag left to lower.
    if (!avatar || !avatar->entity()) return;
    avatar->entity()->isInvulnerable = false;
}

} // namespace DM
