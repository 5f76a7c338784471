/*
 * Listens for statuses added to the avatar and takes negative ones off again from inside that same
 * event. The subscription lasts from StartListeners to StopListeners.
 */
#include "game/battle/avatar/PermanentProtectionEffect.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(PermanentProtectionEffect, "DM") {
    type.Field("triggerSound", &PermanentProtectionEffect::triggerSound);
}

namespace {
using StatusHandler = Avatar::StatusEffectEvent::AsyncHandler;
}  // namespace

void PermanentProtectionEffect::StartListeners() {
    RequireAvatar().onStatusEffectAdded->Add(StatusHandler(this, &PermanentProtectionEffect::OnStatusEffectAdded));
}

void PermanentProtectionEffect::StopListeners() {
    // Starting demands an avatar, but stopping accepts that it is gone, as there is then nothing
    // to unsubscribe from.
    if (Engine::Ref<Avatar> target = avatar())
        target->onStatusEffectAdded->Remove(StatusHandler(this, &PermanentProtectionEffect::OnStatusEffectAdded));
}

Engine::Task<> PermanentProtectionEffect::OnStatusEffectAdded(Engine::Ref<StatusEffect> status) {
    // A null status is ignored, and so is one of any other effect type.
    if (status && status->effectType == EffectType::Negative) {
        SoundController::I().PlayOneShot(triggerSound);
        RequireAvatar().RemoveStatusEffect(status);
    }
    return Engine::CompletedTask();
}

} // namespace DM
