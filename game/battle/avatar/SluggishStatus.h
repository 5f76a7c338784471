#pragma once
// SluggishStatus: -50% steps (rounded down) for abilities that move the avatar.
#include <memory>

#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class SluggishStatus : public StatusEffect {
    ENGINE_TYPE(SluggishStatus, StatusEffect)
public:
    SluggishStatus() = default;

    // Made by StartListeners.
    std::shared_ptr<PlayerStatModifier> modifier;

    void StartListeners() override;
    // Skipped once the avatar is gone (a scene unload).
    void StopListeners() override;
};

} // namespace DM
