#pragma once
// SparkCost: what one upgrade costs of one spark type.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/core/AssetReferenceSparkData.h"
#include "game/data/SparkData.h"

namespace DM {

class SparkCost {
    ENGINE_TYPE(SparkCost, void)
public:
    SparkCost() = default;

    // Serialized.
    AssetReferenceSparkData sparkReference;
    int32_t amount = 0;

    // Not serialized; none until its load has finished.
    Engine::Ref<SparkData> spark;
};

} // namespace DM
