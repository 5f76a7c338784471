#pragma once
// BattleEndData: what a fight hands to the results screen: its statistics,
// the motes collected per spark type, and how it ended.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/SparkData.h"
#include "game/data/StatData.h"

namespace DM {

class BattleEndData {
public:
    using DropsMap = Engine::Dictionary<Engine::Ref<SparkData>, int32_t, std::hash<Engine::Ref<SparkData>>, SameAsset>;

    BattleEndData() = default;

    std::vector<std::shared_ptr<StatData>> stats;
    // Motes collected, counted per spark type.
    DropsMap drops;
    // The fight's end condition: 2 the avatar died, 3 the beast fled, 4 it was defeated.
    int32_t endCondition = 0;
};

} // namespace DM
