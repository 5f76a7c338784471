/*
 * Runs the upgrading menu: loads the recipes, keeps the selected one, and pays for and records an
 * upgrade. ShowMenu waits for the assets under an input disable request and only then shows the
 * menu and listens to the list. Clicks on an entry or on the upgrade button change the selection
 * or the avatar's data and then call RefreshViews, which redraws the list, the details and the
 * button from that state. Hide ends the showing and clears the selection.
 */
#include "game/homebase/UpgradingMenuController.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/data/AvatarData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(UpgradingMenuController, "DM") {
    type.Field("upgradeRecipesRef", &UpgradingMenuController::upgradeRecipesRef);
    type.Field("inventoryView", &UpgradingMenuController::inventoryView);
    type.Field("selectedRecipeView", &UpgradingMenuController::selectedRecipeView);
    type.Field("backButton", &UpgradingMenuController::backButton);
    type.Field("upgradeButton", &UpgradingMenuController::upgradeButton);
    type.Field("detailsGroup", &UpgradingMenuController::detailsGroup);
}

namespace {

std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The upgrading menu needs the avatar's data.");
    return avatar;
}

} // namespace

void UpgradingMenuController::OnEnable() {
    if (backButton) backButton->onClick().AddListener({this, &UpgradingMenuController::OnBackClicked});
    if (upgradeButton) upgradeButton->onClicked += {this, &UpgradingMenuController::OnUpgradeClicked};
}

void UpgradingMenuController::OnDisable() {
    if (backButton) backButton->onClick().RemoveListener({this, &UpgradingMenuController::OnBackClicked});
    if (upgradeButton) upgradeButton->onClicked -= {this, &UpgradingMenuController::OnUpgradeClicked};
}

void UpgradingMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    if (input && input->IsCancelButtonDown(ExpeditionMenuView::NavigationContext)) OnBackClicked();
}

void UpgradingMenuController::OnBackClicked() {
    if (onNavigateBack) onNavigateBack.Invoke();
}

void UpgradingMenuController::Show() { FireAndForget(ShowMenu()); }

Task<> UpgradingMenuController::ShowMenu() {
    // Each showing takes a number, and Hide raises the counter too. If this call takes 5 and Hide
    // runs during the loading, showing_ becomes 6, so the resumed coroutine finds the two unequal
    // and stops before showing anything.
    const int32_t showing = ++showing_;
    // The check after the loading uses this reference to learn whether the controller is gone; a
    // raw this pointer cannot tell.
    Ref<UpgradingMenuController> self(this);
    // A local copy, so that the disable request is removed from the same input object it was added
    // to, even if the global one changes meanwhile.
    Ref<Kelmo::KelmoInput> input = Kelmo::KelmoInput::I;
    if (input) input->AddDisableRequest();
    // The request goes on every path; a failure still ends the showing.
    std::exception_ptr failure;
    try {
        Task<Ref<UpgradeRecipes>> loading =
            AssetManager::I()->Load<UpgradeRecipes>(upgradeRecipesRef, AssetGroup::HomeBase, LoadLabel);
        Ref<UpgradeRecipes> recipes = co_await loading;
        if (!recipes) throw NullReferenceException("The upgrading menu's recipe list did not load.");
        upgradeRecipes = recipes;
        recipes->Init();
        Task<int32_t> waiting = AssetManager::I()->WaitUntilLoaded(AssetGroup::Global);
        const int32_t loaded = co_await waiting;
        Logger::Log(Format(loaded == 1 ? "Upgrading: {0} new asset loaded." : "Upgrading: {0} new assets loaded.", loaded),
                    LogFilter::UI, self.unchecked());
    } catch (...) {
        failure = std::current_exception();
    }
    if (input) input->RemoveDisableRequest();
    if (failure) std::rethrow_exception(failure);
    // Gone, hidden or shown again while loading: nothing to show here.
    if (!self || showing != showing_) co_return;

    MenuView::Show();
    // Removing before adding keeps a single subscription when the menu is shown twice without a
    // Hide in between.
    inventoryView->onEquipmentClicked -= {this, &UpgradingMenuController::OnEquipmentClicked};
    inventoryView->onEquipmentClicked += {this, &UpgradingMenuController::OnEquipmentClicked};
    RefreshViews();
}

void UpgradingMenuController::Hide() {
    MenuView::Hide();
    ++showing_;
    if (inventoryView) inventoryView->onEquipmentClicked -= {this, &UpgradingMenuController::OnEquipmentClicked};
    selectedRecipe = nullptr;
}

void UpgradingMenuController::RefreshViews() {
    inventoryView->Refresh(upgradeRecipes);
    selectedRecipeView->Refresh(selectedRecipe);
    bool affordable = selectedRecipe != nullptr;
    if (affordable) {
        std::shared_ptr<AvatarData> avatar = RequireAvatar();
        for (const std::shared_ptr<SparkCost>& cost : selectedRecipe->costs) {
            // A cost whose spark type is null counts as 0 held, so a positive amount blocks the
            // upgrade. One short cost is enough: with costs of 3 and 2 against 5 and 1 held, the
            // second turns the button off.
            const int32_t held = cost->spark != nullptr ? avatar->sparkData->GetSparkCount(cost->spark) : 0;
            if (held < cost->amount) affordable = false;
        }
    }
    upgradeButton->interactable(affordable);
}

void UpgradingMenuController::OnEquipmentClicked(RecipePtr recipe) {
    // Clicking the selected entry again clears the selection. Recipes are compared by pointer, not
    // by content.
    selectedRecipe = recipe == selectedRecipe ? nullptr : recipe;
    RefreshViews();
    Kelmo::ToggleButtonGroup::LoseFocusAll(ExpeditionMenuView::NavigationContext);
    detailsGroup->Focus();
}

void UpgradingMenuController::OnUpgradeClicked() {
    if (!selectedRecipe) return;
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    for (const std::shared_ptr<SparkCost>& cost : selectedRecipe->costs)
        avatar->sparkData->ModifySparkCount(cost->spark, -cost->amount);
    avatar->equipmentData->SetEquipmentUpgraded(selectedRecipe->equipment);
    // The selection is cleared after the piece has been marked as upgraded and before the refresh:
    // the list then drops the piece, the details panel hides and the upgrade button goes off.
    selectedRecipe = nullptr;
    RefreshViews();
    GlobalGameData::I()->dialogueManager()->Trigger(DialogueScriptTrigger::ItemUpgraded);
}

} // namespace DM
