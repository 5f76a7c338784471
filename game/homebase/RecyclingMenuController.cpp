/*
 * Runs the menu that exchanges sparks and dust. A click in the spark list sets selectedSpark and
 * moves focus to the exchange buttons; a click there changes the avatar's data directly, and
 * RefreshViews then redraws the views from that data. Show subscribes to the child views and Hide
 * unsubscribes, so exchanges are handled only in between.
 */
#include "game/homebase/RecyclingMenuController.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(RecyclingMenuController, "DM") {
    type.Field("inventoryView", &RecyclingMenuController::inventoryView);
    type.Field("dustView", &RecyclingMenuController::dustView);
    type.Field("selectedSparkView", &RecyclingMenuController::selectedSparkView);
    type.Field("backButton", &RecyclingMenuController::backButton);
    type.Field("createButton", &RecyclingMenuController::createButton);
    type.Field("destroyButton", &RecyclingMenuController::destroyButton);
    type.Field("sparksGroup", &RecyclingMenuController::sparksGroup);
    type.Field("buttonsGroup", &RecyclingMenuController::buttonsGroup);
}

namespace {

std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The recycling menu needs the avatar's data.");
    return avatar;
}

} // namespace

void RecyclingMenuController::Awake() {
    if (backButton) backButton->onClick().AddListener({this, &RecyclingMenuController::OnBackClicked});
}

void RecyclingMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    // Cancel takes the same route as the back button, and is read in the expedition menu's
    // navigation context.
    if (input && input->IsCancelButtonDown(ExpeditionMenuView::NavigationContext)) OnBackClicked();
}

void RecyclingMenuController::OnBackClicked() {
    if (onNavigateBack) onNavigateBack.Invoke();
}

// Subscribing needs all three references and dereferences them unchecked; unsubscribing tolerates
// missing ones.
void RecyclingMenuController::Subscribe(bool on) {
    if (on) {
        inventoryView->onSparkClicked += {this, &RecyclingMenuController::OnInventorySparkClicked};
        createButton->onClicked += {this, &RecyclingMenuController::OnCreateClicked};
        destroyButton->onClicked += {this, &RecyclingMenuController::OnDestroyClicked};
    } else {
        if (inventoryView) inventoryView->onSparkClicked -= {this, &RecyclingMenuController::OnInventorySparkClicked};
        if (createButton) createButton->onClicked -= {this, &RecyclingMenuController::OnCreateClicked};
        if (destroyButton) destroyButton->onClicked -= {this, &RecyclingMenuController::OnDestroyClicked};
    }
}

void RecyclingMenuController::Show() {
    MenuView::Show();
    // Shown again without a Hide: one subscription each, never two.
    Subscribe(false);
    Subscribe(true);
    RefreshViews();
    StartCoroutine(FocusSparksNextFrame());
}

Coroutine RecyclingMenuController::FocusSparksNextFrame() {
    // Yields once, so the focus is set after Show has returned.
    co_yield nullptr;
    sparksGroup->Focus();
}

void RecyclingMenuController::Hide() {
    MenuView::Hide();
    Subscribe(false);
}

void RecyclingMenuController::RefreshViews() {
    inventoryView->Refresh();
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // The count is 0 with nothing picked, and both exchange buttons are then unusable because they
    // get a null spark.
    const int32_t count = selectedSpark != nullptr ? avatar->sparkData->GetSparkCount(selectedSpark) : 0;
    const int32_t dust = avatar->dust;
    dustView->Refresh(dust);
    selectedSparkView->Refresh(selectedSpark, count);
    createButton->Refresh(selectedSpark, count, dust);
    destroyButton->Refresh(selectedSpark, count, dust);
}

void RecyclingMenuController::OnInventorySparkClicked(Ref<SparkData> spark) {
    // Returns before the selection changes, so the former pick and the focus stay as they were.
    if (RequireAvatar()->sparkData->GetSparkCount(spark) == 0) return;
    selectedSpark = spark;
    RefreshViews();
    sparksGroup->LoseFocus();
    buttonsGroup->Focus();
}

void RecyclingMenuController::OnCreateClicked() {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // selectedSpark is used unchecked: with none picked the button is not interactable. With 2
    // sparks, 120 dust and a createCost of 50, one click leaves 3 sparks and 70 dust, still enough
    // for another.
    avatar->sparkData->ModifySparkCount(selectedSpark, 1);
    avatar->dust -= selectedSpark->createCost;
    RefreshViews();
    GlobalGameData::I()->dialogueManager()->Trigger(DialogueScriptTrigger::ItemRecreated);
}

void RecyclingMenuController::OnDestroyClicked() {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // Destroying the last spark keeps the type picked: the count drops to 0 and the refresh
    // disables this button, while create stays usable if the dust covers its price.
    avatar->sparkData->ModifySparkCount(selectedSpark, -1);
    avatar->dust += selectedSpark->destroyValue;
    // Refresh after both changes, since the buttons' limits depend on the new count and dust.
    RefreshViews();
    GlobalGameData::I()->dialogueManager()->Trigger(DialogueScriptTrigger::ItemRecycled);
}

} // namespace DM
