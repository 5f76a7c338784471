/*
 * Fades nothing gradually: the canvas group switches the overlay between hidden and shown in one
 * step, and Show then finishes together with the alert it picked for the end condition.
 */
#include "game/battle/fight/FightOverView.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(FightOverView, "DM") {
    type.Field("diedAlertView", &FightOverView::diedAlertView);
    type.Field("rampageAlertView", &FightOverView::rampageAlertView);
    type.Field("beastDefeated", &FightOverView::beastDefeated);
}

void FightOverView::Awake() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    canvasGroup->alpha(0.0f);
    canvasGroup->blocksRaycasts(false);
}

Engine::Task<> FightOverView::Show(EndCondition condition) {
    // Awake has to have run before canvasGroup is used below, since it fills that reference and
    // also sets alpha to 0, which would hide an overlay already revealed.
    gameObject()->SetActive(true);
    canvasGroup->alpha(1.0f);
    canvasGroup->blocksRaycasts(true);
    Engine::Ref<TextAlertView> alert;
    switch (condition) {
        case EndCondition::PlayerDied: alert = diedAlertView; break;
        case EndCondition::BeastFled: alert = rampageAlertView; break;
        case EndCondition::BeastDefeated: alert = beastDefeated; break;
        default:
            Engine::Debug::LogError(
                Engine::Format("The fight ended with an unexpected condition {0}.", static_cast<int32_t>(condition)),
                this);
            co_return;
    }
    Engine::Task<> shown = alert->ShowAlert();
    co_await shown;
}

} // namespace DM
