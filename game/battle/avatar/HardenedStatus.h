#pragma once
// HardenedStatus: after every damage to the avatar, block as large as the hit.
#include <memory>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class DamageRecord;

class HardenedStatus : public StatusEffect {
    ENGINE_TYPE(HardenedStatus, StatusEffect)
public:
    HardenedStatus() = default;

    void StartListeners() override;
    void StopListeners() override;
    // Gains block by the record's damage (after the attacked handlers), then plays the sound.
    Engine::Task<> OnDamaged(std::shared_ptr<DamageRecord> record);
};

} // namespace DM
