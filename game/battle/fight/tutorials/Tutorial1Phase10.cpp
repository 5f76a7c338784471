/*
 * Plays a conversation, then puts up a reminder and listens for the player to act. Begin does this
 * as a detached coroutine, adding its handlers only once the talk is over; either handler hides
 * the reminder. Nothing here calls NextPhase, and OnEnd takes the handlers off.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase10.h"

#include <memory>

#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPrompt.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase10, "DM") {
    type.Field("reminderPrompt", &Tutorial1Phase10::reminderPrompt);
    type.Field("conversation", &Tutorial1Phase10::conversation);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
}

void Tutorial1Phase10::OnBegin() { Engine::FireAndForget(Begin()); }

Engine::Task<> Tutorial1Phase10::Begin() {
    // Keeps the phase alive while the coroutine is suspended, since its members are used after the
    // wait.
    const std::shared_ptr<Tutorial1Phase10> self = Engine::SharedFrom(this);
    Engine::Task<> talking = ShowConvo(conversation);
    co_await talking;
    Engine::FireAndForget(reminderPrompt->Show());
    fight_ = TutorialHud::Fight();
    avatar_ = TutorialHud::FightAvatar();
    fight_->onPlayerTurnEnd->Add(TurnHandler(this, &Tutorial1Phase10::OnPlayerTurnEnd));
    avatar_->onAbilityReady->Add(AbilityHandler(this, &Tutorial1Phase10::OnAbilityReady));
}

void Tutorial1Phase10::OnEnd() {
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnEnd->Remove(TurnHandler(this, &Tutorial1Phase10::OnPlayerTurnEnd));
    if (Avatar* avatar = avatar_.unchecked())
        avatar->onAbilityReady->Remove(AbilityHandler(this, &Tutorial1Phase10::OnAbilityReady));
}

// Stays subscribed until OnEnd, so each later turn end asks for the hide again.
Engine::Task<> Tutorial1Phase10::OnPlayerTurnEnd() {
    Engine::FireAndForget(reminderPrompt->Hide());
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase10::OnAbilityReady(Engine::Ref<PlayerAbility>) {
    Engine::FireAndForget(reminderPrompt->Hide());
    return Engine::CompletedTask();
}

} // namespace DM
