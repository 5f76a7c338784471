#pragma once
// IncreaseLaunchStatus: +50% steps for launched projectiles.
#include <memory>

#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class IncreaseLaunchStatus : public StatusEffect {
    ENGINE_TYPE(IncreaseLaunchStatus, StatusEffect)
public:
    IncreaseLaunchStatus() = default;

    // Made by StartListeners.
    std::shared_ptr<PlayerStatModifier> modifier;

    void StartListeners() override;
    // Skipped once the avatar is gone (a scene unload).
    void StopListeners() override;
};

} // namespace DM
