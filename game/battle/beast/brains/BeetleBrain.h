#pragma once
// BeetleBrain: designer data for the beetle; it behaves as the base brain.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;
class TriggerArea;

class BeetleBrain : public BeastBrain {
    ENGINE_TYPE(BeetleBrain, BeastBrain)
public:
    BeetleBrain() = default;

    // Areas.
    Engine::Ref<TriggerArea> frontArea;
    Engine::Ref<TriggerArea> backArea;
    Engine::Ref<TriggerArea> sideArea;
    // Specific Parts.
    Engine::Ref<TileData> torsoCore;
    Engine::Ref<TileData> hornCore;
    // Minibeast.
    bool doSpawnBeast = false;
    Engine::Ref<Engine::GameObject> miniBeastPrefab;
    // SpawnTest.
    bool doSpawnTest = false;
    int32_t spawnTestCount = 3;
};

} // namespace DM
