#pragma once
// RetaliateStatus: every attack with an attacking entity is answered with a hit of
// the beast's strength on that entity, then a 0.5 s pause that delays the attack.
#include <memory>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class AttackRecord;

class RetaliateStatus : public StatusEffect {
    ENGINE_TYPE(RetaliateStatus, StatusEffect)
public:
    RetaliateStatus() = default;

    // Engine seconds the answer holds the attack.
    static constexpr float kPause = 0.5f;

    void StartListeners() override;
    void StopListeners() override;
    // Awaited by the entity's damage sequence before block and health change.
    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
};

} // namespace DM
