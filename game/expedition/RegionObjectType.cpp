/*
 * Turns object types and end conditions into text for messages, with the number standing in for a
 * value that has no name.
 */
#include "game/expedition/RegionObjectType.h"

#include "engine/text/Number.h"
#include "game/expedition/RegionCompleteException.h"

namespace DM {

Engine::String ToString(RegionObjectType type) {
    switch (type) {
        case RegionObjectType::None: return "None";
        case RegionObjectType::Beast: return "Beast";
        case RegionObjectType::CorruptionPool: return "CorruptionPool";
        case RegionObjectType::Settlement: return "Settlement";
        case RegionObjectType::Material: return "Material";
        case RegionObjectType::Tower: return "Tower";
        case RegionObjectType::Obstacle: return "Obstacle";
        case RegionObjectType::Lure: return "Lure";
        case RegionObjectType::Tracks: return "Tracks";
        case RegionObjectType::Clue: return "Clue";
    }
    // The enum skips 7 and 8, so a value of 7 comes out as "7" instead of failing. The switch has
    // no default, which lets a compiler warn when a new member is missing here.
    return Engine::ToString(static_cast<int32_t>(type));
}

Engine::String ToString(RegionEndCondition condition) {
    switch (condition) {
        case RegionEndCondition::Failed: return "Failed";
        case RegionEndCondition::Fight: return "Fight";
        case RegionEndCondition::Ambushed: return "Ambushed";
    }
    return Engine::ToString(static_cast<int32_t>(condition));
}

} // namespace DM
