#pragma once
// IncreaseHasteStatus: +50% steps for abilities that move the avatar.
#include <memory>

#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class IncreaseHasteStatus : public StatusEffect {
    ENGINE_TYPE(IncreaseHasteStatus, StatusEffect)
public:
    IncreaseHasteStatus() = default;

    // Made by StartListeners.
    std::shared_ptr<PlayerStatModifier> modifier;

    void StartListeners() override;
    // Skipped once the avatar is gone (a scene unload).
    void StopListeners() override;
};

} // namespace DM
