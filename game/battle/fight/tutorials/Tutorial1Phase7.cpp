/*
 * Waits for a core to be broken by combining two events. OnCoreDie records the death in
 * hasCoreDied, and OnAbilityEnd calls NextPhase only when that is set, so the phase does not
 * change in the middle of an ability. The turn-start and ability-ready handlers just show and hide
 * the aim prompt.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase7.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPrompt.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase7, "DM") {
    type.Field("aimPrompt", &Tutorial1Phase7::aimPrompt);
    type.Field("hasCoreDied", &Tutorial1Phase7::hasCoreDied);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
using CoreHandler = AsyncCallback<Engine::Ref<BeastCore>>::AsyncHandler;
}

void Tutorial1Phase7::OnBegin() {
    fight_ = TutorialHud::Fight();
    avatar_ = TutorialHud::FightAvatar();
    beast_ = TutorialHud::FightBeast();
    // The prompt is tied to turn starts alone: if the phase begins during a turn, it first shows
    // at the next one.
    fight_->onPlayerTurnStart->Add(TurnHandler(this, &Tutorial1Phase7::OnPlayerTurnStart));
    avatar_->onAbilityReady->Add(AbilityHandler(this, &Tutorial1Phase7::OnAbilityReady));
    beast_->onCoreDie->Add(CoreHandler(this, &Tutorial1Phase7::OnCoreDie));
    avatar_->onAbilityEnd->Add(AbilityHandler(this, &Tutorial1Phase7::OnAbilityEnd));
    // Stays in force past OnEnd; Tutorial1Phase8 lifts it after its conversation.
    TutorialHud::Weapon()->requireManualEndTurn(true);
}

// Leaves the manual end of turn on and the aim prompt as it is: the next
// phase's conversation runs inside the same turn.
void Tutorial1Phase7::OnEnd() {
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnStart->Remove(TurnHandler(this, &Tutorial1Phase7::OnPlayerTurnStart));
    if (Avatar* avatar = avatar_.unchecked()) {
        avatar->onAbilityReady->Remove(AbilityHandler(this, &Tutorial1Phase7::OnAbilityReady));
        avatar->onAbilityEnd->Remove(AbilityHandler(this, &Tutorial1Phase7::OnAbilityEnd));
    }
    if (Battle::Beast* beast = beast_.unchecked())
        beast->onCoreDie->Remove(CoreHandler(this, &Tutorial1Phase7::OnCoreDie));
}

Engine::Task<> Tutorial1Phase7::OnPlayerTurnStart() {
    Engine::FireAndForget(aimPrompt->Show());
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase7::OnAbilityReady(Engine::Ref<PlayerAbility>) {
    Engine::FireAndForget(aimPrompt->Hide());
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase7::OnCoreDie(Engine::Ref<BeastCore>) {
    hasCoreDied = true;
    return Engine::CompletedTask();
}

Engine::Task<> Tutorial1Phase7::OnAbilityEnd(Engine::Ref<PlayerAbility>) {
    // An ability that ends with no core dead leaves the phase running. If the next one kills a
    // core, the flag is set during it and its end moves on; the flag is not cleared here, so a
    // death between abilities counts too.
    if (hasCoreDied) NextPhase();
    return Engine::CompletedTask();
}

} // namespace DM
