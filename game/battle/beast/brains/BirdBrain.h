#pragma once
// BirdBrain: the bird's brain: a centre attack while a lower leg stands, a side
// sweep, a leg attack, else its fallback.
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class BirdBrain : public BeastBrain {
    ENGINE_TYPE(BirdBrain, BeastBrain)
public:
    BirdBrain() = default;

    // Avatar in the right or top wedge; written to the second side bool.
    bool sideFlag = false;
    Engine::Ref<TileData> coreLegBotR;
    Engine::Ref<TileData> coreLegBotL;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
