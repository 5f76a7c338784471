#pragma once
// GunTurtleBrain: designer data for the gun turtle; it behaves as the base brain.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class GunTurtleBrain : public BeastBrain {
    ENGINE_TYPE(GunTurtleBrain, BeastBrain)
public:
    GunTurtleBrain() = default;

    Engine::Ref<TileData> gunCore;
    int32_t shotsPerVolley = 5;
};

} // namespace DM
