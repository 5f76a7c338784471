/*
 * Turns the beast's regrowth into a lesson on defense. OnBegin only subscribes; the work happens
 * in OnPreRegrowParts, a coroutine that locks the buttons, awaits the reading of the tooltip and
 * calls NextPhase. OnEnd unlocks the buttons and hides the prompt.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase6.h"

#include <memory>

#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPrompt.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase6, "DM") {
    type.Field("tooltipPrompt", &Tutorial1Phase6::tooltipPrompt);
    // Inherited from the tooltip phase, but registered under this type.
    type.Field("tooltipShownTime", &Tutorial1Phase6::tooltipShownTime);
    type.Field("tooltipHiddenTime", &Tutorial1Phase6::tooltipHiddenTime);
}

namespace {
using RegrowHandler = AsyncCallback<>::AsyncHandler;
}

void Tutorial1Phase6::OnBegin() {
    beast_ = TutorialHud::FightBeast();
    beast_->onPreRegrow->Add(RegrowHandler(this, &Tutorial1Phase6::OnPreRegrowParts));
}

Engine::Task<> Tutorial1Phase6::OnPreRegrowParts() {
    const std::shared_ptr<Tutorial1Phase6> self = Engine::SharedFrom(this);
    // With no popped scales nothing is locked and the handler stays on, so the next regrowth is
    // tried instead.
    if (beast_->poppedScales().Count() == 0) co_return;
    SetFirstButtonsInteractable(false);
    Engine::Ref<ResourceView> row = TutorialHud::Screen()->beastView->defenseView;
    Engine::Task<> reading = RevealRowAndRead(row, "the defense row", tooltipPrompt, {});
    co_await reading;
    NextPhase();
}

void Tutorial1Phase6::OnEnd() {
    if (Battle::Beast* beast = beast_.unchecked())
        beast->onPreRegrow->Remove(RegrowHandler(this, &Tutorial1Phase6::OnPreRegrowParts));
    SetFirstButtonsInteractable(true);
    Engine::FireAndForget(tooltipPrompt->Hide());
}

} // namespace DM
