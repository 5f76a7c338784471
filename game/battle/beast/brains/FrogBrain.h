#pragma once
// FrogBrain: three health phases of its phase core, each entered with a
// phase-change plan; between them a no-field attack while the arena has no
// status field, else vertical and horizontal attacks (never two vertical in a
// row). Its plans are keys its setup maps to triggers; two reaction tiles are
// re-armed every setup, and chosen tiles come back after every resolve.
#include <cstdint>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class FlipConstraint;
class TileData;

class FrogBrain : public BeastBrain {
    ENGINE_TYPE(FrogBrain, BeastBrain)
public:
    // Health fractions below which the phases 1, 2 and 3 begin.
    static constexpr float kPhase1Below = 0.6f;
    static constexpr float kPhase2Below = 0.3f;
    static constexpr float kPhase3Below = 0.1f;
    // How long a reaction lets its animation start before the trigger moves on.
    static constexpr float kReactionSeconds = 0.5f;

    FrogBrain() = default;

    // The part whose health fraction sets the phases.
    Engine::Ref<TileData> phaseCore;
    // Tiles armed with the reactions to a direct hit.
    Engine::Ref<TileData> triggerTileA;
    Engine::Ref<TileData> triggerTileB;
    Engine::Ref<TileData> primaryAttackPart;
    Engine::Ref<TileData> secondaryAttackPartA;
    Engine::Ref<TileData> secondaryAttackPartB;
    // Brought back at full health after every resolve.
    Engine::List<Engine::Ref<TileData>> restoredTiles;
    Engine::Ref<FlipConstraint> flip;
    // 0 to 3; only rises.
    int32_t phase = 0;

    Engine::Task<> PlanTurn() override;
    Engine::Task<> SetupTurn() override;
    void OnPostResolve() override;
};

} // namespace DM
