#pragma once
// BeastCondition and its five kinds: the component a full buildup adds to the
// beast. Declared ahead with what the beast reads (whether it is fading); the
// conditions complete them.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BeastCondition : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastCondition, MonoBehaviour)
public:
    BeastCondition() = default;

    bool isFading = false;
};

class AngerCondition : public BeastCondition {
    ENGINE_TYPE(AngerCondition, BeastCondition)
};
class ScarCondition : public BeastCondition {
    ENGINE_TYPE(ScarCondition, BeastCondition)
};
class SlowCondition : public BeastCondition {
    ENGINE_TYPE(SlowCondition, BeastCondition)
};
class StunCondition : public BeastCondition {
    ENGINE_TYPE(StunCondition, BeastCondition)
};
class WeakCondition : public BeastCondition {
    ENGINE_TYPE(WeakCondition, BeastCondition)
};

} // namespace DM
