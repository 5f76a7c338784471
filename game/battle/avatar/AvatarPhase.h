#pragma once
// AvatarPhase: what the avatar is busy with. 1 is never used.
#include <cstdint>

namespace DM {

enum class AvatarPhase : int32_t {
    Idle = 0,
    ResolvingTurn = 2,   // the weapon controller runs the player's turn
    LeavingOverlap = 3,  // pushing itself out of whatever it overlaps
};

} // namespace DM
