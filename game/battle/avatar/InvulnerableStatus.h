#pragma once
// InvulnerableStatus: the avatar's entity ignores damage and death while it lasts.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class InvulnerableStatus : public StatusEffect {
    ENGINE_TYPE(InvulnerableStatus, StatusEffect)
public:
    InvulnerableStatus() = default;

    void StartListeners() override;
    void StopListeners() override;
};

} // namespace DM
