#pragma once
// BasicBrain: a brain that keeps whatever plan it is given.
#include "engine/core/String.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class BasicBrain : public BeastBrain {
    ENGINE_TYPE(BasicBrain, BeastBrain)
public:
    BasicBrain() = default;

    // Designer note on the beast's intended behaviour; nothing reads it.
    Engine::String notes;
};

} // namespace DM
