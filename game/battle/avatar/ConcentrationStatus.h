#pragma once
// ConcentrationStatus: the equipped weapon's abilities cost no charge while it lasts.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class ConcentrationStatus : public StatusEffect {
    ENGINE_TYPE(ConcentrationStatus, StatusEffect)
public:
    ConcentrationStatus() = default;

    // Every ability's charge cost to 0; stopping restores each start amount.
    void StartListeners() override;
    void StopListeners() override;

private:
    void SetCosts(bool free);
};

} // namespace DM
