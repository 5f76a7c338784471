// StatData's scoring and the member table of ScoringStatData.
#include "game/data/StatData.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace DM {

ENGINE_DEFINE_TYPE(ScoringStatData, "DM") {
    type.Field("displayName", &ScoringStatData::displayName);
    type.Field("showInList", &ScoringStatData::showInList);
    type.Field("method", &ScoringStatData::method);
    type.Field("reward", &ScoringStatData::reward);
}

float StatData::CalculatePercentage() const {
    // Any method other than Falloff is scored as a percentage.
    if (scoringStat->method != CalculationMethod::Falloff) {
        return static_cast<float>(value) * scoringStat->reward;
    }
    // The number of terms to add. For value 12 it is 3, so b runs 14, 13, 12 and the terms 4 + 4 +
    // 3 give 0.11. From 15 on there are none and the result is 0.
    const int32_t n = std::max(15 - value, 0);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t b = 14 - i;
        sum += Engine::Mathf::CeilToInt(static_cast<float>(b) * 0.25f);
    }
    return static_cast<float>(sum) / 100.0f;
}

int32_t StatData::CalculateRenown(int32_t renown) const {
    const float product = CalculatePercentage() * static_cast<float>(renown);
    // Rounds down: 0.11 of 50 renown is 5.5, which gives 5.
    return Engine::Mathf::FloorToInt(product);
}

} // namespace DM
