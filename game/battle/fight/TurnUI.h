#pragma once
// TurnUI: marks the turn panel of the fight screen; it has no behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class TurnUI : public Engine::MonoBehaviour {
    ENGINE_TYPE(TurnUI, MonoBehaviour)
public:
    TurnUI() = default;
};

} // namespace DM
