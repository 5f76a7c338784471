#pragma once
// MiniBeastBrain: the brain of a spawned small beast; it behaves as the base brain.
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class MiniBeastBrain : public BeastBrain {
    ENGINE_TYPE(MiniBeastBrain, BeastBrain)
public:
    MiniBeastBrain() = default;
};

} // namespace DM
