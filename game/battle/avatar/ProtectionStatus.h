#pragma once
// ProtectionStatus: removes every negative status added after it, once that
// status has been created, initialised and announced.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class ProtectionStatus : public StatusEffect {
    ENGINE_TYPE(ProtectionStatus, StatusEffect)
public:
    ProtectionStatus() = default;

    void StartListeners() override;
    void StopListeners() override;
    Engine::Task<> OnStatusEffectAdded(Engine::Ref<StatusEffect> effect);
};

} // namespace DM
