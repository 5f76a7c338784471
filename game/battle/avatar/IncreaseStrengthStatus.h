#pragma once
// IncreaseStrengthStatus: the avatar's damage + value. The addend follows the
// value through its change event, so the bonus falls with every turn's tick.
#include <memory>

#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class ResourceChangeRecord;

class IncreaseStrengthStatus : public StatusEffect {
    ENGINE_TYPE(IncreaseStrengthStatus, StatusEffect)
public:
    IncreaseStrengthStatus() = default;

    // Made by StartListeners.
    std::shared_ptr<PlayerStatModifier> modifier;

    void StartListeners() override;
    void StopListeners() override;
    // A rise plays the sound; the addend becomes the new amount.
    void OnValueChanged(std::shared_ptr<ResourceChangeRecord> record);
};

} // namespace DM
