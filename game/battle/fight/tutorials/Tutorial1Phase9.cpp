/*
 * Teaches strength at the start of a player turn. OnBegin only subscribes; OnPlayerTurnStart locks
 * the buttons, reveals the row, awaits the reading of its tooltip and calls NextPhase. OnEnd
 * removes the handler, unlocks the buttons and hides the prompt.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase9.h"

#include <memory>

#include "engine/ui/RectTransform.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPrompt.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase9, "DM") {
    type.Field("tooltipPrompt", &Tutorial1Phase9::tooltipPrompt);
    type.Field("tooltipShownTime", &Tutorial1Phase9::tooltipShownTime);
    type.Field("tooltipHiddenTime", &Tutorial1Phase9::tooltipHiddenTime);
}

namespace {
using TurnHandler = AsyncCallback<>::AsyncHandler;
}

void Tutorial1Phase9::OnBegin() {
    fight_ = TutorialHud::Fight();
    fight_->onPlayerTurnStart->Add(TurnHandler(this, &Tutorial1Phase9::OnPlayerTurnStart));
}

Engine::Task<> Tutorial1Phase9::OnPlayerTurnStart() {
    const std::shared_ptr<Tutorial1Phase9> self = Engine::SharedFrom(this);
    SetFirstButtonsInteractable(false);
    Engine::Ref<BeastStatsView> panel = TutorialHud::Screen()->beastView;
    // Unlike Tutorial1Phase6, which passes an empty last argument, this hands over the whole
    // panel's rectangle.
    Engine::Task<> reading = RevealRowAndRead(panel->strengthView, "the strength row", tooltipPrompt,
                                              panel->GetComponent<Engine::RectTransform>());
    co_await reading;
    NextPhase();
}

void Tutorial1Phase9::OnEnd() {
    if (FightManager* fight = fight_.unchecked())
        fight->onPlayerTurnStart->Remove(TurnHandler(this, &Tutorial1Phase9::OnPlayerTurnStart));
    // The lock is lifted here rather than after the reading, so it also goes if the phase ends
    // early.
    SetFirstButtonsInteractable(true);
    Engine::FireAndForget(tooltipPrompt->Hide());
}

} // namespace DM
