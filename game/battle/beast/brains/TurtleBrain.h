#pragma once
// TurtleBrain: the turtle's brain: diagonal attacks by the avatar's wedge and
// half, and a shell attack every second set-up while both shell cores live.
// The count advances only in rounds whose setup calls the brain.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class TurtleBrain : public BeastBrain {
    ENGINE_TYPE(TurtleBrain, BeastBrain)
public:
    TurtleBrain() = default;

    // Avatar in the right or bottom wedge; written to the second side bool.
    bool sideFlag = false;
    // Set-ups that called the brain.
    int32_t setupCount = 0;
    // -1 idle, 0 counting, 1 shell attack due.
    int32_t shellAttackState = -1;
    Engine::Ref<TileData> headCore;
    Engine::Ref<TileData> shellLCore;
    Engine::Ref<TileData> shellRCore;

    Engine::Task<> PlanTurn() override;
    // Sets the trigger and side bool, then counts the set-up.
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
