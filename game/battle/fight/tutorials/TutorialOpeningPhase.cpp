/*
 * Plays the entrance that opens a tutorial fight and hands over when the player's turn starts.
 * OnBegin launches Begin without waiting; Begin lets the derived class adjust the fight in
 * PrepareFight, parks the beast, brings the avatar in and only then subscribes the handler that
 * calls NextPhase.
 */
#include "game/battle/fight/tutorials/TutorialOpeningPhase.h"

#include <memory>

#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"

namespace DM {

ENGINE_DEFINE_TYPE(TutorialOpeningPhase, "DM") {}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
}

void TutorialOpeningPhase::OnBegin() { Engine::FireAndForget(Begin()); }

void TutorialOpeningPhase::OnEnd() {
    // fight_ is set only after the entry, so a phase that ends earlier has nothing to remove.
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnStart->Remove(TurnHandler(this, &TutorialOpeningPhase::OnPlayerTurnStart));
}

Engine::Task<> TutorialOpeningPhase::OnPlayerTurnStart() {
    NextPhase();
    return Engine::CompletedTask();
}

Engine::Task<> TutorialOpeningPhase::Begin() {
    const std::shared_ptr<TutorialOpeningPhase> self = Engine::SharedFrom(this);
    // All four lookups come before the first change, so a missing object throws with the fight
    // untouched.
    Engine::Ref<FightManager> fight = TutorialHud::Fight();
    Engine::Ref<Battle::Beast> beast = TutorialHud::FightBeast();
    Engine::Ref<Avatar> avatar = TutorialHud::FightAvatar();
    Engine::Ref<FightViewController> hud = TutorialHud::Screen();

    PrepareFight(hud, beast);
    TutorialHud::ParkBeast(beast);
    Engine::Task<> entering = TutorialHud::EnterAndStartLoop(fight, beast, avatar);
    co_await entering;

    fight_ = fight;
    // Catches turn starts raised from here on, so it relies on the loop handing back control
    // before the first player turn.
    fight->onPlayerTurnStart->Add(TurnHandler(this, &TutorialOpeningPhase::OnPlayerTurnStart));
}

} // namespace DM
