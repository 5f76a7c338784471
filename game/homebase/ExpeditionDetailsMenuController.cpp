/*
 * Runs the expedition details menu. Show reads the selected expedition and the avatar from the
 * global state, locks the panels that the quest dictates, subscribes to the buttons and sets
 * whether departing is possible. Clicks then leave as the menu's own events, so the listener
 * decides what happens next. Hide drops the subscriptions, and a flag keeps repeated calls from
 * doubling them.
 */
#include "game/homebase/ExpeditionDetailsMenuController.h"

#include "engine/core/Exceptions.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionDetailsMenuController, "DM") {
    type.Field("beastNameText", &ExpeditionDetailsMenuController::beastNameText);
    type.Field("locationNameText", &ExpeditionDetailsMenuController::locationNameText);
    type.Field("goBackButton", &ExpeditionDetailsMenuController::goBackButton);
    type.Field("departButton", &ExpeditionDetailsMenuController::departButton);
    type.Field("armorDetailsPanelView", &ExpeditionDetailsMenuController::armorDetailsPanelView);
    type.Field("weaponDetailsPanelView", &ExpeditionDetailsMenuController::weaponDetailsPanelView);
    type.Field("companionsDetailsPanelView", &ExpeditionDetailsMenuController::companionsDetailsPanelView);
}

namespace {

// Looks the manager up on each call and throws when there is none, so a swap cannot silently skip
// its dialogue.
void TriggerDialogue(DialogueScriptTrigger trigger) {
    std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
    if (!dialogue) throw NullReferenceException("The game state has no dialogue manager.");
    dialogue->Trigger(trigger);
}

} // namespace

void ExpeditionDetailsMenuController::Show() {
    MenuView::Show();
    std::shared_ptr<ExpeditionData> expedition = GlobalGameData::I()->selectedExpedition();
    // Without an expedition the quest is empty as well, which makes each condition below false and
    // leaves all three panels unlocked.
    Ref<QuestData> quest = expedition ? expedition->quest : Ref<QuestData>();
    if (armorDetailsPanelView) armorDetailsPanelView->Refresh(quest && quest->forceArmorSet);
    // One forced weapon is enough to lock the panel; an empty list leaves it open to swapping.
    if (weaponDetailsPanelView) weaponDetailsPanelView->Refresh(quest && !quest->forceWeapons.empty());
    if (companionsDetailsPanelView) companionsDetailsPanelView->Refresh(quest && !quest->forceCompanions.empty());
    SetSubscriptions(true);

    if (!expedition) {
        // Only a warning: the menu still opens, both name texts keep what they held, and the
        // buttons below are set up as usual.
        Logger::LogWarning("The expedition details show with no expedition selected.", LogFilter::UI, this);
    } else {
        if (beastNameText) {
            std::shared_ptr<BeastData> beast = expedition->beast();
            if (!beast) throw NullReferenceException("The selected expedition has no beast to name.");
            beastNameText->SetString(beast->displayName());
        }
        if (locationNameText) locationNameText->SetString(expedition->locationName);
    }

    if (departButton) {
        std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
        if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
        // The optional may hold no value or an empty list; either way there is no weapon to take
        // and the depart button is disabled.
        std::optional<std::vector<Ref<Weapon>>> equipped =
            avatar->equipmentData->GetEquippedWeapons(avatar->equipmentData->selectedWeapon());
        departButton->interactable(equipped.has_value() && !equipped->empty());
    }
    if (goBackButton) {
        Ref<Kelmo::ToggleButtonGroup> group = goBackButton->group().As<Kelmo::ToggleButtonGroup>();
        // Gives focus to the group holding the back button, when that group is a
        // ToggleButtonGroup.
        if (group) group->Focus();
    }
}

void ExpeditionDetailsMenuController::Hide() {
    MenuView::Hide();
    SetSubscriptions(false);
}

void ExpeditionDetailsMenuController::SetSubscriptions(bool on) {
    // Shown again without a Hide: one subscription stays one.
    if (on == subscribed_) return;
    // Set before the wiring, and tested above, so a Hide without a Show removes nothing.
    subscribed_ = on;
    using Self = ExpeditionDetailsMenuController;
    // Adds or removes one handler depending on the flag, so both directions share the list below
    // and cannot drift apart. A panel or button that is not assigned arrives as null and is
    // skipped.
    auto wire = [on](Action<>* event, Action<>::Handler handler) {
        if (!event) return;
        if (on) *event += std::move(handler);
        else *event -= handler;
    };
    wire(armorDetailsPanelView ? &armorDetailsPanelView->onSwap : nullptr, {this, &Self::OnSwapArmor});
    wire(weaponDetailsPanelView ? &weaponDetailsPanelView->onSwap : nullptr, {this, &Self::OnSwapWeapon});
    wire(companionsDetailsPanelView ? &companionsDetailsPanelView->onSwap : nullptr, {this, &Self::OnSwapCompanions});
    wire(goBackButton ? &goBackButton->onClicked : nullptr, {this, &Self::OnGoBackClicked});
    wire(departButton ? &departButton->onClicked : nullptr, {this, &Self::OnDepartClicked});
}

void ExpeditionDetailsMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    // Cancel is polled here rather than subscribed to, and takes the same path as a click on the
    // back button.
    if (input && input->IsCancelButtonDown(Kelmo::ToggleButtonGroup::DefaultContext)) OnGoBackClicked();
}

void ExpeditionDetailsMenuController::OnGoBackClicked() { onNavigateBack.Invoke(); }
void ExpeditionDetailsMenuController::OnDepartClicked() { onDepart.Invoke(); }
void ExpeditionDetailsMenuController::OnSwapArmor() { onSwapArmor.Invoke(); }

void ExpeditionDetailsMenuController::OnSwapWeapon() {
    // Listeners run before the dialogue is triggered, so they have already handled the swap
    // request by then. Swapping companions keeps the same order, while swapping armour triggers no
    // dialogue.
    onSwapWeapon.Invoke();
    TriggerDialogue(DialogueScriptTrigger::WeaponSwapped);
}

void ExpeditionDetailsMenuController::OnSwapCompanions() {
    onSwapCompanions.Invoke();
    TriggerDialogue(DialogueScriptTrigger::CompanionsSwapped);
}

} // namespace DM
