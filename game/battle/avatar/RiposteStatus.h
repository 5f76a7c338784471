#pragma once
// RiposteStatus: an attack received during the beast's turn buys one action
// above the maximum at the next player-turn start, once however many came.
#include <memory>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class AttackRecord;

class RiposteStatus : public StatusEffect {
    ENGINE_TYPE(RiposteStatus, StatusEffect)
public:
    RiposteStatus() = default;

    // Runtime: an attack came since the last turn start.
    bool wasAttacked = false;

    Engine::Task<> OnPlayerTurnStart() override;

    void StartListeners() override;
    void StopListeners() override;
    // Awaited by the entity's damage sequence before block and health change.
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
};

} // namespace DM
