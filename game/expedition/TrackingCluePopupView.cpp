/*
 * Plays a clue popup as one coroutine: it fills in the icon and the texts, fades the canvas in,
 * holds it and fades it out. The timed part is bracketed by a counter of running popups, which is
 * what isVisible reads.
 */
#include "game/expedition/TrackingCluePopupView.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingCluePopupView, "DM") {
    type.Field("sprite", &TrackingCluePopupView::sprite);
    type.Field("nameLabel", &TrackingCluePopupView::nameLabel);
    type.Field("descriptionLabel", &TrackingCluePopupView::descriptionLabel);
    type.Field("displayDuration", &TrackingCluePopupView::displayDuration);
    type.Field("fadeDuration", &TrackingCluePopupView::fadeDuration);
    type.Field("canvasGroup", &TrackingCluePopupView::canvasGroup);
}

void TrackingCluePopupView::Awake() {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha(0.0f);
}

Engine::Task<> TrackingCluePopupView::Show(std::shared_ptr<ExpeditionData> expedition) {
    if (!expedition) throw Engine::ArgumentNullException("The clue popup needs the expedition.");
    QuestData* quest = expedition->quest.get();
    if (!quest) throw Engine::InvalidOperationException("The clue popup needs an expedition with a quest.");
    const std::shared_ptr<ClueData> clues = quest->clues;
    if (!clues) throw Engine::InvalidOperationException("The clue popup needs the quest's clue data.");

    // The clue icons are loaded with the quest, so the icon is at hand.
    sprite->sprite(expedition->nextClueIcon());
    nameLabel->SetArguments(clues->clueName);
    descriptionLabel->SetString(clues->description);

    // Counted only after the checks and the labels, so a call that throws there leaves isVisible
    // unchanged. Two overlapping popups take the count through 1, 2, 1 and 0.
    running_ += 1;
    try {
        // With the default durations the three waits add up to 0.1 + 2 + 0.1 = 2.2 seconds.
        Engine::Task<> fadingIn = Engine::DOFade(canvasGroup, 1.0f, fadeDuration)->AsyncWaitForCompletion();
        co_await fadingIn;
        Engine::WaitForSeconds hold(displayDuration);
        co_await hold;
        Engine::Task<> fadingOut = Engine::DOFade(canvasGroup, 0.0f, fadeDuration)->AsyncWaitForCompletion();
        co_await fadingOut;
    } catch (...) {
        // Without this decrement a failed fade would leave isVisible true for good.
        running_ -= 1;
        throw;
    }
    running_ -= 1;
}

} // namespace DM
