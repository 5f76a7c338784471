#pragma once
// TigerBrain: the tiger's brain: centre (weaker without its pelvis), side or far.
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class TigerBrain : public BeastBrain {
    ENGINE_TYPE(TigerBrain, BeastBrain)
public:
    TigerBrain() = default;

    // False in the centre, else avatar in the right or top wedge; the first side bool.
    bool sideFlag = false;
    Engine::Ref<TileData> corePelvis;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
