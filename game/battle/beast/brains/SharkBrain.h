#pragma once
// SharkBrain: plans nothing (the beast keeps its opening plan); it only moves
// a pending chomp target to the active one after a setup in an attacking
// state, and clears it before the resolve.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;
class TriggerArea;

class SharkBrain : public BeastBrain {
    ENGINE_TYPE(SharkBrain, BeastBrain)
public:
    enum class AttackState : int32_t {
        Idle = 0,
        ChompTop = 1,
        ChompSide = 2,
        ChompBottom = 3,
        Recovering = 4,
    };

    SharkBrain() = default;

    // Triggers.
    Engine::List<Engine::Ref<TileData>> possibleChompTriggerTiles;
    Engine::Ref<TileData> finTriggerTile;
    Engine::Ref<TileData> tailTriggerTile;
    // TriggerAreas.
    Engine::Ref<TriggerArea> topTri;
    Engine::Ref<TriggerArea> sideTri;
    Engine::Ref<TriggerArea> bottomTri;
    // Cores.
    Engine::Ref<TileData> finCore;
    Engine::Ref<TileData> jawCore;
    Engine::Ref<TileData> tailCore;

    Engine::Ref<Engine::GameObject> activeChompTarget;
    Engine::Ref<Engine::GameObject> pendingChompTarget;
    AttackState attackState = AttackState::Idle;

    void OnPostSetup() override;
    void OnPreResolve() override;
};

} // namespace DM
