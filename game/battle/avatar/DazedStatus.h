#pragma once
// DazedStatus: a marker on the avatar; aiming shows no bounce while it is present.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class DazedStatus : public StatusEffect {
    ENGINE_TYPE(DazedStatus, StatusEffect)
public:
    DazedStatus() = default;

    // A marker hooks into nothing.
    void StartListeners() override {}
    void StopListeners() override {}
};

} // namespace DM
