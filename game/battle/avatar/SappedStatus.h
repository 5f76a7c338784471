#pragma once
// SappedStatus: the avatar's damage results are reduced by damageReduction,
// unless that would bring them to 0 or below (then they stay unchanged).
#include <cstdint>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class SappedStatus : public StatusEffect {
    ENGINE_TYPE(SappedStatus, StatusEffect)
public:
    SappedStatus() = default;

    // Serialized.
    int32_t damageReduction = 1;

    void StartListeners() override;
    // Skipped once the avatar is gone (a scene unload).
    void StopListeners() override;
    int32_t OnCalculateDamage(int32_t value);
};

} // namespace DM
