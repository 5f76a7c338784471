/*
 * Steers two prompts from the avatar's ability events. Readying an ability swaps the select prompt
 * for the fire prompt, putting it away swaps them back, and an ability's end moves to the next
 * phase. The handlers are added in OnBegin and removed in OnEnd through the same avatar reference.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase3.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPrompt.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase3, "DM") {
    type.Field("selectAbilityPrompt", &Tutorial1Phase3::selectAbilityPrompt);
    type.Field("fireAbilityPrompt", &Tutorial1Phase3::fireAbilityPrompt);
}

namespace {
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
}

void Tutorial1Phase3::OnBegin() {
    avatar_ = TutorialHud::FightAvatar();
    avatar_->onAbilityReady->Add(AbilityHandler(this, &Tutorial1Phase3::OnAbilityReady));
    avatar_->onAbilityUnready->Add(AbilityHandler(this, &Tutorial1Phase3::OnAbilityUnready));
    avatar_->onAbilityEnd->Add(AbilityHandler(this, &Tutorial1Phase3::OnAbilityEnd));
    Engine::FireAndForget(selectAbilityPrompt->Show());
}

void Tutorial1Phase3::OnEnd() {
    if (Avatar* avatar = avatar_.unchecked()) {
        // Remove is given newly built handlers, so the object and method must match those passed
        // to Add.
        avatar->onAbilityReady->Remove(AbilityHandler(this, &Tutorial1Phase3::OnAbilityReady));
        avatar->onAbilityUnready->Remove(AbilityHandler(this, &Tutorial1Phase3::OnAbilityUnready));
        avatar->onAbilityEnd->Remove(AbilityHandler(this, &Tutorial1Phase3::OnAbilityEnd));
    }
    // Either prompt may be up when the phase ends, so both are hidden.
    Engine::FireAndForget(selectAbilityPrompt->Hide());
    Engine::FireAndForget(fireAbilityPrompt->Hide());
}

Engine::Task<> Tutorial1Phase3::OnAbilityReady(Engine::Ref<PlayerAbility>) {
    Engine::FireAndForget(selectAbilityPrompt->Hide());
    Engine::FireAndForget(fireAbilityPrompt->Show());
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase3::OnAbilityUnready(Engine::Ref<PlayerAbility>) {
    Engine::FireAndForget(selectAbilityPrompt->Show());
    Engine::FireAndForget(fireAbilityPrompt->Hide());
    return Engine::CompletedTask();
}

// Does not look at which ability ended: any one will do.
Engine::Task<> Tutorial1Phase3::OnAbilityEnd(Engine::Ref<PlayerAbility>) {
    NextPhase();
    return Engine::CompletedTask();
}

} // namespace DM
