/*
 * Connects the avatar's onAbilityStart event to the IAbilityStart handlers, from StartListeners
 * until StopListeners.
 */
#include "game/battle/ability/AbilityStartEvent.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityStartEvent, "DM") {}

namespace {
using Handler = Avatar::AbilityEvent::AsyncHandler;
} // namespace

void AbilityStartEvent::StartListeners() {
    ability()->targetAvatar()->onAbilityStart->Add(Handler(this, &AbilityStartEvent::OnAbilityStart));
}

void AbilityStartEvent::StopListeners() {
    // Names the same object and method as the handler given to Add.
    ability()->targetAvatar()->onAbilityStart->Remove(Handler(this, &AbilityStartEvent::OnAbilityStart));
}

Engine::Task<> AbilityStartEvent::OnAbilityStart(Engine::Ref<PlayerAbility> readied) {
    // The event's ability is the one filled argument of the condition check, whose result Dispatch
    // takes.
    return Dispatch(CheckConditionData(readied, {}, {}, {}),
                    [](IAbilityStart& handler) { return handler.OnAbilityStart(); });
}

} // namespace DM
