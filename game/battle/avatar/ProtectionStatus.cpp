/*
 * Listens to the avatar's status-added event between StartListeners and StopListeners, and answers
 * a negative effect with a sound and its removal.
 */
#include "game/battle/avatar/ProtectionStatus.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProtectionStatus, "DM") {}

using Handler = Avatar::StatusEffectEvent::AsyncHandler;

void ProtectionStatus::StartListeners() {
    avatar->onStatusEffectAdded->Add(Handler(this, &ProtectionStatus::OnStatusEffectAdded));
}

void ProtectionStatus::StopListeners() {
    // Stopping tolerates a missing avatar, whereas StartListeners needs one to be set.
    if (!avatar) return;
    avatar->onStatusEffectAdded->Remove(Handler(this, &ProtectionStatus::OnStatusEffectAdded));
}

Engine::Task<> ProtectionStatus::OnStatusEffectAdded(Engine::Ref<StatusEffect> effect) {
    if (effect && effect->effectType == EffectType::Negative) {
        PlayActivateSound();
        avatar->RemoveStatusEffect(effect);
    }
    return Engine::CompletedTask();
}

} // namespace DM
