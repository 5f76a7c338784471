#pragma once
// StymiedStatus: a marker on the avatar; its essence does not apply while it is present.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class StymiedStatus : public StatusEffect {
    ENGINE_TYPE(StymiedStatus, StatusEffect)
public:
    StymiedStatus() = default;

    // A marker hooks into nothing.
    void StartListeners() override {}
    void StopListeners() override {}
};

} // namespace DM
