#pragma once
// PermanentProtectionEffect: removes every negative status from the avatar
// the moment it is added, with a sound. Other statuses stay.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/ArmorEffect.h"

namespace DM {

class StatusEffect;

class PermanentProtectionEffect : public ArmorEffect {
    ENGINE_TYPE(PermanentProtectionEffect, ArmorEffect)
public:
    PermanentProtectionEffect() = default;

    // Serialized.
    Engine::String triggerSound;

    void StartListeners() override;
    void StopListeners() override;

    Engine::Task<> OnStatusEffectAdded(Engine::Ref<StatusEffect> status);
};

} // namespace DM
