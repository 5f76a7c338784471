/*
 * Holds a tutorial step until the player has read a tooltip, by stamping the time of its show and
 * hide events and polling the gap between the two stamps. RevealRowAndRead builds on that wait: it
 * reveals a row, rebuilds the toggle list, starts the prompt, then waits on the row's own tooltip.
 * The stamps live in the phase object, so one wait passes them on to the next unless the caller
 * asks for a reset.
 */
#include "game/battle/fight/tutorials/TutorialTooltipPhase.h"

#include <exception>
#include <memory>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/core/ResourceView.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "game/dialogue/TutorialPrompt.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

ENGINE_DEFINE_TYPE(TutorialTooltipPhase, "DM") {}

namespace {
using Watcher = Engine::Action<>::Handler;
}

void TutorialTooltipPhase::OnShow() { tooltipShownTime = Engine::Time::time(); }

void TutorialTooltipPhase::OnHide() { tooltipHiddenTime = Engine::Time::time(); }

Engine::Task<> TutorialTooltipPhase::WaitForTooltip(Engine::Ref<ShowTooltipWhenSelected> tooltip, bool resetTimes) {
    if (!tooltip) throw Engine::NullReferenceException("The tutorial has no tooltip to wait for.");
    // Keeps the phase alive while the coroutine is suspended, since the predicate below captures
    // only a raw pointer to it.
    const std::shared_ptr<TutorialTooltipPhase> self = Engine::SharedFrom(this);
    tooltip->onShow += Watcher(this, &TutorialTooltipPhase::OnShow);
    tooltip->onHide += Watcher(this, &TutorialTooltipPhase::OnHide);
    // Without a reset, old stamps still count: shown at 10 and hidden at 12 ends the wait at its
    // first check.
    if (resetTimes) {
        tooltipShownTime = 0.0f;
        tooltipHiddenTime = 0.0f;
    }
    std::exception_ptr failure;
    try {
        TutorialTooltipPhase* phase = self.get();
        // Shown at 12 and hidden at 12.4 gives 0.4, so the wait goes on; shown again at 14 the gap
        // is negative, and hidden at 15.5 it is 1.5, which ends it.
        Engine::WaitUntil read([phase] { return phase->tooltipHiddenTime - phase->tooltipShownTime >= kDwellSeconds; });
        co_await read;
    } catch (...) {
        // The exception is held back so that the handlers come off on this path too before it is
        // rethrown.
        failure = std::current_exception();
    }
    if (ShowTooltipWhenSelected* watched = tooltip.unchecked()) {
        watched->onShow -= Watcher(this, &TutorialTooltipPhase::OnShow);
        watched->onHide -= Watcher(this, &TutorialTooltipPhase::OnHide);
    }
    if (failure) std::rethrow_exception(failure);
}

// The ability toggle is skipped when there is no first ability view; the end-turn button is set
// either way.
void TutorialTooltipPhase::SetFirstButtonsInteractable(bool interactable) {
    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    if (!weapon->abilityViews.empty() && weapon->abilityViews[0]) weapon->abilityViews[0]->toggle->interactable(interactable);
    weapon->endTurnButton->interactable(interactable);
}

Engine::Task<> TutorialTooltipPhase::RevealRowAndRead(Engine::Ref<ResourceView> row, const char* what,
                                                      Engine::Ref<TutorialPrompt> prompt,
                                                      Engine::Ref<Engine::RectTransform> layoutRoot) {
    const std::shared_ptr<TutorialTooltipPhase> self = Engine::SharedFrom(this);
    Engine::Task<> revealing = TutorialHud::RevealRow(row, what);
    co_await revealing;
    TutorialHud::BeastPanelGroup()->BuildSortedToggleList(layoutRoot);
    // Not awaited, so the watch on the tooltip starts without waiting for the prompt to finish; a
    // show or hide before the handlers are attached would leave no stamp.
    Engine::FireAndForget(prompt->Show());
    Engine::Task<> reading = WaitForTooltip(TutorialHud::TooltipOf(row.get(), what), false);
    co_await reading;
}

} // namespace DM
