#pragma once
// RoughDraftBrain: designer data for a beast still being drafted; it behaves
// as the base brain.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/beast/BeastBrain.h"

namespace DM {

class TileData;
class TriggerArea;

class RoughDraftBrain : public BeastBrain {
    ENGINE_TYPE(RoughDraftBrain, BeastBrain)
public:
    RoughDraftBrain() = default;

    Engine::String draftNotes;
    Engine::Ref<TileData> mainCore;
    Engine::Ref<TriggerArea> nearArea;
    Engine::Ref<TriggerArea> farArea;
    int32_t roundsPerCycle = 0;
};

} // namespace DM
