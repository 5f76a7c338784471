#pragma once
// BeastBrain: decides the beast's plan and reacts to its events. Declared
// ahead with what the beast's start-up calls; the brain completes it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BeastBrain : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastBrain, MonoBehaviour)
public:
    BeastBrain() = default;

    // Subscribes the brain's hooks to the beast's events.
    virtual void Setup() {}
};

} // namespace DM
