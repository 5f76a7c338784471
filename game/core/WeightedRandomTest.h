#pragma once
// WeightedRandomTest: a design-time scene component without behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class WeightedRandomTest : public Engine::MonoBehaviour {
    ENGINE_TYPE(WeightedRandomTest, MonoBehaviour)
public:
    WeightedRandomTest() = default;
};

} // namespace DM
