#pragma once
// ScoringStatData: one statistic of the results screen and the rule that
// turns its value into a renown bonus.
#include <cstdint>

#include "engine/core/String.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

enum class CalculationMethod : int32_t {
    Percentage = 0,  // value times the reward
    Falloff = 1,     // a bonus that shrinks as the value grows, none from 15 on
};

class ScoringStatData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(ScoringStatData, AddressableScriptableObject)
public:
    Engine::String displayName;
    // Whether the results screen lists (and counts) the statistic.
    bool showInList = true;
    CalculationMethod method = CalculationMethod::Percentage;
    // Renown fraction per unit; used by Percentage.
    float reward = 0.0f;
};

} // namespace DM
