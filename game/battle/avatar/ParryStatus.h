#pragma once
// ParryStatus: every attack on the avatar is turned to 0 damage.
#include <memory>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class AttackRecord;

class ParryStatus : public StatusEffect {
    ENGINE_TYPE(ParryStatus, StatusEffect)
public:
    ParryStatus() = default;

    void StartListeners() override;
    void StopListeners() override;
    // Awaited by the entity's damage sequence before block and health change.
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
};

} // namespace DM
