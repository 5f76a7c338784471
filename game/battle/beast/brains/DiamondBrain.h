#pragma once
// DiamondBrain: designer data for the diamond beast; it behaves as the base brain.
#include <cstdint>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class DiamondBrain : public BeastBrain {
    ENGINE_TYPE(DiamondBrain, BeastBrain)
public:
    DiamondBrain() = default;

    Engine::List<Engine::Ref<TileData>> facetCores;
    int32_t roundsBetweenBursts = 3;
};

} // namespace DM
