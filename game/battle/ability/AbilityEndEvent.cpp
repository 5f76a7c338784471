/*
 * Connects the avatar's onAbilityEnd event to the IAbilityEnd handlers, from StartListeners until
 * StopListeners.
 */
#include "game/battle/ability/AbilityEndEvent.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityEndEvent, "DM") {}

namespace {
using Handler = Avatar::AbilityEvent::AsyncHandler;
} // namespace

void AbilityEndEvent::StartListeners() {
    ability()->targetAvatar()->onAbilityEnd->Add(Handler(this, &AbilityEndEvent::OnAbilityEnd));
}

void AbilityEndEvent::StopListeners() {
    ability()->targetAvatar()->onAbilityEnd->Remove(Handler(this, &AbilityEndEvent::OnAbilityEnd));
}

Engine::Task<> AbilityEndEvent::OnAbilityEnd(Engine::Ref<PlayerAbility> readied) {
    // Just the ability from the event reaches the condition check; its other three arguments stay
    // empty. The result goes to Dispatch with the handler call.
    return Dispatch(CheckConditionData(readied, {}, {}, {}),
                    [](IAbilityEnd& handler) { return handler.OnAbilityEnd(); });
}

} // namespace DM
