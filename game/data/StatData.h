#pragma once
// StatData: one value of one statistic, keyed by its tracker's statistic id.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/ScoringStatData.h"

namespace DM {

class StatData {
public:
    StatData(int32_t id, Engine::Ref<ScoringStatData> scoringStat, int32_t value)
        : id(id), scoringStat(std::move(scoringStat)), value(value) {}

    int32_t id = 0;
    Engine::Ref<ScoringStatData> scoringStat;
    int32_t value = 0;

    // The scoring stat's address, display name and list flag (a record
    // without a scoring stat fails on these).
    Engine::String address() const { return scoringStat->address(); }
    Engine::String name() const { return scoringStat->displayName; }
    bool showInList() const { return scoringStat->showInList; }

    // The renown fraction: value * reward for Percentage; for Falloff the sum
    // of ceil(b * 0.25) for b = 14 down to 15 - max(15 - value, 0), over 100.
    float CalculatePercentage() const;
    // floor(CalculatePercentage() * renown), in single precision.
    int32_t CalculateRenown(int32_t renown) const;
};

} // namespace DM
