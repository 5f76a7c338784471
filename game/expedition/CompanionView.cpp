/*
 * Switches the companion panel between a list of pooled buttons and a prompt for one companion.
 * Button clicks and the cancel button are only passed on through onClickCompanion and
 * onClickCancel; the listener decides what to show next by calling ShowCompanions or ShowPrompt.
 * Both calls set the mode and empty the button pool, so either may follow the other in any order.
 */
#include "game/expedition/CompanionView.h"

#include "engine/core/Exceptions.h"
#include "game/expedition/Companion.h"
#include "game/expedition/CompanionButtonView.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(CompanionView, "DM.Expedition") {
    type.Field("companionButtonPool", &CompanionView::companionButtonPool);
    type.Field("listModeObjects", &CompanionView::listModeObjects);
    type.Field("promptModeObjects", &CompanionView::promptModeObjects);
    type.Field("promptHeaderStringEvent", &CompanionView::promptHeaderStringEvent);
    type.Field("promptFieldStringEvent", &CompanionView::promptFieldStringEvent);
    type.Field("cancelButton", &CompanionView::cancelButton);
}

void CompanionView::OnEnable() {
    if (cancelButton) cancelButton->onClicked += Engine::Action<>::Handler(this, &CompanionView::OnClickCancel);
}

void CompanionView::OnDisable() {
    if (cancelButton) cancelButton->onClicked -= Engine::Action<>::Handler(this, &CompanionView::OnClickCancel);
}

// The two object lists are opposites: listMode true turns the list objects on and the prompt
// objects off, false the reverse. Empty entries are skipped.
void CompanionView::SetMode(bool listMode) {
    for (const Engine::Ref<Engine::GameObject>& go : listModeObjects)
        if (go) go->SetActive(listMode);
    for (const Engine::Ref<Engine::GameObject>& go : promptModeObjects)
        if (go) go->SetActive(!listMode);
}

void CompanionView::ShowCompanions(const Engine::List<Engine::Ref<Companion>>& list) {
    SetMode(true);
    // Returns the buttons of the previous call first; otherwise a second call would add its
    // buttons to the old ones.
    companionButtonPool->DespawnAll();
    for (const Engine::Ref<Companion>& companion : list) {
        Engine::Ref<CompanionButtonView> button = companionButtonPool->Spawn<CompanionButtonView>();
        if (!button) throw Engine::NullReferenceException("The companion button pool holds no companion buttons.");
        button->ShowCompanion(companion);
        // Assignment replaces whatever handler a reused button still carries, so one click reports
        // one companion.
        button->onClick = CompanionButtonView::ClickHandler(this, &CompanionView::OnCompanionClick);
    }
}

void CompanionView::ShowPrompt(const Engine::Ref<Companion>& c) {
    if (!c) throw Engine::ArgumentNullException("The companion prompt shows a companion.");
    promptHeaderStringEvent->localizedString(c->displayName());
    promptFieldStringEvent->localizedString(c->abilityDescription());
    SetMode(false);
    // This can run inside the click of one of these buttons, by way of OnCompanionClick.
    // CompanionButtonView::OnClick does nothing after calling its handler, so returning the button
    // to the pool here does not disturb it.
    companionButtonPool->DespawnAll();
}

void CompanionView::OnCompanionClick(Engine::Ref<Companion> c) {
    if (onClickCompanion) onClickCompanion.Invoke(c);
}

void CompanionView::OnClickCancel() {
    if (onClickCancel) onClickCancel.Invoke();
}

} // namespace DM::Expedition
