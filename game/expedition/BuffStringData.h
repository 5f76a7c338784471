#pragma once
// BuffStringData: the name and description keys of one beast buff type, as
// the corruption pool lines show them once the buff is discovered.
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/state/BeastBuff.h"

namespace DM {

class BuffStringData {
    ENGINE_TYPE(BuffStringData, void)
public:
    BuffStringData() = default;

    BeastBuffType buffType = BeastBuffType::Strength;
    Engine::String displayName = "";
    Engine::String description = "";
};

} // namespace DM
