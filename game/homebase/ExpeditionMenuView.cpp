/*
 * Fills the map and then the list from the avatar's offered expeditions each time the menu is
 * shown, and relays the player's choice or wish to go back as events. The list and the back button
 * are connected in Show and released in Hide. The back button and the cancel input both end in
 * onNavigateBack.
 */
#include "game/homebase/ExpeditionMenuView.h"

#include <vector>

#include "engine/core/Exceptions.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionMenuView, "DM") {
    type.Field("expeditionList", &ExpeditionMenuView::expeditionList);
    type.Field("expeditionMap", &ExpeditionMenuView::expeditionMap);
    type.Field("backButton", &ExpeditionMenuView::backButton);
}

void ExpeditionMenuView::Show() {
    MenuView::Show();
    // Shown again without a Hide: one subscription each, not two.
    Unsubscribe();
    expeditionList->onChooseExpedition += {this, &ExpeditionMenuView::OnChooseExpedition};
    backButton->onClicked += {this, &ExpeditionMenuView::OnNavigateBack};
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    // The map goes first: the list looks up each panel's pin in the dictionary this call rebuilds.
    expeditionMap->Refresh();
    const auto& offered = avatar->expeditions.items();
    expeditionList->SetExpeditions(std::vector<std::shared_ptr<ExpeditionData>>(offered.begin(), offered.end()));
    // SetExpeditions only gives the panels their data; this call writes their texts and decides
    // their locks.
    expeditionList->Refresh();
}

void ExpeditionMenuView::Hide() {
    MenuView::Hide();
    Unsubscribe();
}

void ExpeditionMenuView::Unsubscribe() {
    if (expeditionList) expeditionList->onChooseExpedition -= {this, &ExpeditionMenuView::OnChooseExpedition};
    if (backButton) backButton->onClicked -= {this, &ExpeditionMenuView::OnNavigateBack};
}

void ExpeditionMenuView::OnChooseExpedition(std::shared_ptr<ExpeditionData> e) {
    std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
    if (!dialogue) throw NullReferenceException("The game state has no dialogue manager.");
    // Triggered before the event, so the dialogue manager hears of the choice before a subscriber
    // acts on it.
    dialogue->Trigger(DialogueScriptTrigger::ExpeditionChosen);
    onChooseExpedition.Invoke(e);
}

void ExpeditionMenuView::OnNavigateBack() { onNavigateBack.Invoke(); }

void ExpeditionMenuView::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    if (!input) return;
    // Cancel leaves the menu only while nothing in this context has focus.
    if (Kelmo::ToggleButtonGroup::IsAnythingFocused(NavigationContext)) return;
    if (input->IsCancelButtonDown(NavigationContext)) onNavigateBack.Invoke();
}

} // namespace DM
