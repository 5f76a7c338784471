#pragma once
// TutorialBrain: the tutorial beast's brain: side or front, weakened once its head
// core has died.
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;

class TutorialBrain : public BeastBrain {
    ENGINE_TYPE(TutorialBrain, BeastBrain)
public:
    TutorialBrain() = default;

    // Avatar in the right or bottom wedge; written to the second side bool.
    bool sideFlag = false;
    Engine::Ref<TileData> headCore;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
};

} // namespace DM
