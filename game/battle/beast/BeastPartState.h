#pragma once
// BeastPartState: an empty record kept for beast designs; nothing makes or
// reads one.
#include "engine/core/TypeInfo.h"

namespace DM {

class BeastPartState {
    ENGINE_TYPE(BeastPartState, void)
public:
    BeastPartState() = default;
};

} // namespace DM
