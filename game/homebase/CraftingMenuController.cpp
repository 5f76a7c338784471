/*
 * Moves sparks between the avatar's store and three slots, and turns a matching set into
 * equipment. ShowMenu loads the recipes before it opens the menu and builds the slot views; after
 * that each click changes slottedSparks and the store together, then calls RefreshViews to derive
 * the preview and the craft button from the slots. A slotted spark is already deducted from the
 * store, so a filled slot must be either refunded or spent before it is cleared. Back and Hide
 * refund, crafting spends. As in the companion menu, showing_ marks showings that were overtaken
 * while loading.
 */
#include "game/homebase/CraftingMenuController.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/ui/Navigation.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/data/AvatarData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(CraftingMenuController, "DM") {
    type.Field("craftingRecipesRef", &CraftingMenuController::craftingRecipesRef);
    type.Field("inventoryView", &CraftingMenuController::inventoryView);
    type.Field("itemPreview", &CraftingMenuController::itemPreview);
    type.Field("slottedSparkPool", &CraftingMenuController::slottedSparkPool);
    type.Field("craftingResultOverlay", &CraftingMenuController::craftingResultOverlay);
    type.Field("backButton", &CraftingMenuController::backButton);
    type.Field("craftButton", &CraftingMenuController::craftButton);
    type.Field("sparksGroup", &CraftingMenuController::sparksGroup);
    type.Field("detailsGroup", &CraftingMenuController::detailsGroup);
}

namespace {

std::shared_ptr<AvatarData> RequireAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The crafting menu needs the avatar's data.");
    return avatar;
}

} // namespace

void CraftingMenuController::Awake() {
    // Added once and never removed here, unlike the craft button's handler, which comes and goes
    // with OnEnable and OnDisable.
    if (backButton) backButton->onClick().AddListener({this, &CraftingMenuController::OnBackButtonClicked});
    if (craftingResultOverlay) craftingResultOverlay->Hide();
}

void CraftingMenuController::OnEnable() {
    if (craftButton) craftButton->onClicked += {this, &CraftingMenuController::OnCraftButtonClicked};
}

void CraftingMenuController::OnDisable() {
    if (craftButton) craftButton->onClicked -= {this, &CraftingMenuController::OnCraftButtonClicked};
}

void CraftingMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    if (input && input->IsCancelButtonDown(ExpeditionMenuView::NavigationContext)) OnBackClicked();
}

void CraftingMenuController::Show() { FireAndForget(ShowMenu()); }

Task<> CraftingMenuController::ShowMenu() {
    const int32_t showing = ++showing_;
    Ref<CraftingMenuController> self(this);
    // Kept in a local so that the disable request is removed from the same input object that
    // received it, even if the shared instance changes during the load.
    Ref<Kelmo::KelmoInput> input = Kelmo::KelmoInput::I;
    if (input) input->AddDisableRequest();
    // The request goes on every path; a failure still ends the showing.
    std::exception_ptr failure;
    try {
        Task<Ref<CraftingRecipes>> loading =
            AssetManager::I()->Load<CraftingRecipes>(craftingRecipesRef, AssetGroup::HomeBase, LoadLabel);
        Ref<CraftingRecipes> recipes = co_await loading;
        if (!recipes) throw NullReferenceException("The crafting menu's recipe list did not load.");
        craftingRecipes = recipes;
        // Runs at each showing, before RefreshViews asks the recipes for a match.
        recipes->Init();
        Task<int32_t> waiting = AssetManager::I()->WaitUntilLoaded(AssetGroup::Global);
        const int32_t loaded = co_await waiting;
        Logger::Log(Format("Crafting: {0} new asset(s) loaded.", loaded), LogFilter::UI, self.unchecked());
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before both the rethrow and the early return below; otherwise a failed load or a
    // closed menu would leave input disabled.
    if (input) input->RemoveDisableRequest();
    if (failure) std::rethrow_exception(failure);
    // Gone, hidden or shown again while loading: nothing to show here.
    if (!self || showing != showing_) co_return;

    MenuView::Show();
    // Removing first leaves exactly one subscription when the menu is shown twice without a Hide;
    // a second one would handle each click twice.
    inventoryView->onSparkClicked -= {this, &CraftingMenuController::OnInventorySparkClicked};
    inventoryView->onSparkClicked += {this, &CraftingMenuController::OnInventorySparkClicked};

    const int32_t usable = RequireAvatar()->craftingSlots;
    for (const Ref<SlottedSparkView>& view : slottedSparkViews)
        if (view) view->onClicked -= {this, &CraftingMenuController::OnSlottedSparkClicked};
    slottedSparkPool->DespawnAll();
    for (int32_t k = 0; k < SlotCount; ++k) {
        // Clearing here refunds nothing. It relies on OnBackClicked or Hide having sent the sparks
        // home already.
        slottedSparks[k] = nullptr;
        Ref<SlottedSparkView> view = slottedSparkPool->Spawn<SlottedSparkView>();
        if (!view) throw NullReferenceException("The crafting menu's slot pool gave no slot view.");
        view->onClicked += {this, &CraftingMenuController::OnSlottedSparkClicked};
        // Slot k needs at least k + 1 usable slots. With 2 usable, slots 0 and 1 are open (2 < 1
        // and 2 < 2 are false) and slot 2 is locked (2 < 3).
        view->SetIsLocked(usable < k + 1);
        slottedSparkViews[k] = view;
    }

    // Gamepad moves: down to the craft button, left to the next slot, right
    // to the previous one; up from the craft button to the first slot.
    for (int32_t k = 0; k < SlotCount; ++k) {
        // A separate loop, because a slot links to the next one, whose view must exist by then.
        // Slot 0 gets only a left link to 1, slot 1 links left to 2 and right to 0, and slot 2
        // gets only a right link to 1.
        Navigation navigation;
        navigation.mode(Navigation::Mode::Explicit);
        navigation.selectOnDown(Ref<Selectable>(craftButton));
        if (k + 1 < SlotCount) navigation.selectOnLeft(Ref<Selectable>(slottedSparkViews[k + 1]->toggleButton()));
        if (k > 0) navigation.selectOnRight(Ref<Selectable>(slottedSparkViews[k - 1]->toggleButton()));
        slottedSparkViews[k]->toggleButton()->navigation(navigation);
    }
    Navigation craftNavigation;
    craftNavigation.mode(Navigation::Mode::Explicit);
    craftNavigation.selectOnUp(Ref<Selectable>(slottedSparkViews[0]->toggleButton()));
    craftButton->navigation(craftNavigation);

    // Needs craftingRecipes and the slot views, so it cannot run earlier in the showing.
    RefreshViews();
    StartCoroutine(FocusSparksNextFrame());
}

Coroutine CraftingMenuController::FocusSparksNextFrame() {
    // Waits one frame before the focus call.
    co_yield nullptr;
    sparksGroup->Focus();
}

void CraftingMenuController::Hide() {
    MenuView::Hide();
    // Overtakes a ShowMenu that is still loading, which then returns before it opens the menu.
    ++showing_;
    // Hidden by any other way than Back (the pause menu hides every menu):
    // the slotted sparks still go home rather than being lost at the next Show.
    if (std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData()) {
        // After Back the slots are already null, so a following Hide refunds nothing twice.
        // Without avatar data this step is skipped instead of throwing, so the menu can still be
        // hidden.
        for (Ref<SparkData>& spark : slottedSparks) {
            if (spark == nullptr) continue;
            avatar->sparkData->ModifySparkCount(spark, 1);
            spark = nullptr;
        }
    }
    if (inventoryView) inventoryView->onSparkClicked -= {this, &CraftingMenuController::OnInventorySparkClicked};
    for (const Ref<SlottedSparkView>& view : slottedSparkViews)
        if (view) view->onClicked -= {this, &CraftingMenuController::OnSlottedSparkClicked};
}

void CraftingMenuController::OnBackButtonClicked() { OnBackClicked(); }

void CraftingMenuController::OnBackClicked() {
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    // Each slot is nulled as it is refunded, and all of this happens before the callback, which
    // may itself lead to Hide.
    for (Ref<SparkData>& spark : slottedSparks) {
        if (spark == nullptr) continue;
        avatar->sparkData->ModifySparkCount(spark, 1);
        spark = nullptr;
    }
    if (onNavigateBack) onNavigateBack.Invoke();
}

void CraftingMenuController::OnInventorySparkClicked(Ref<SparkData> spark) {
    // Keeps the slots to one spark per type, however many the store holds.
    for (const Ref<SparkData>& slotted : slottedSparks)
        if (slotted != nullptr && slotted == spark) return;
    std::shared_ptr<AvatarData> avatar = RequireAvatar();
    if (avatar->sparkData->GetSparkCount(spark) == 0) return;
    for (int32_t k = 0; k < SlotCount; ++k) {
        if (slottedSparks[k] != nullptr) continue;
        const Ref<SlottedSparkView>& view = slottedSparkViews[k];
        // If no open slot is free, the loop ends with nothing changed. With 1 usable slot already
        // filled, slots 1 and 2 are skipped as locked and the store keeps its count.
        if (view && view->isLocked) continue;
        slottedSparks[k] = spark;
        // Slotting and deducting go together: a store count of 4 drops to 3 here and returns to 4
        // when the spark is unslotted.
        avatar->sparkData->ModifySparkCount(spark, -1);
        RefreshViews();
        return;
    }
}

void CraftingMenuController::OnSlottedSparkClicked(Ref<SparkData> spark) {
    if (spark == nullptr) return;
    // Stays -1 when the spark is in no slot; the click is then ignored, so the store cannot gain a
    // spark that was never taken from it.
    int32_t slot = -1;
    for (int32_t k = 0; k < SlotCount && slot < 0; ++k)
        if (slottedSparks[k] == spark) slot = k;
    if (slot < 0) return;
    slottedSparks[slot] = nullptr;
    RequireAvatar()->sparkData->ModifySparkCount(spark, 1);
    RefreshViews();
    // Focus moves back to the spark list only when the last filled slot has been emptied; with one
    // still filled it stays where it is.
    for (const Ref<SparkData>& slotted : slottedSparks)
        if (slotted != nullptr) return;
    detailsGroup->LoseFocus();
    sparksGroup->Focus();
}

void CraftingMenuController::RefreshViews() {
    for (int32_t k = 0; k < SlotCount; ++k)
        if (slottedSparkViews[k]) slottedSparkViews[k]->Refresh(slottedSparks[k]);

    // All three entries are passed, empty slots as null, so matching has to cope with gaps.
    std::shared_ptr<CraftingRecipes::Recipe> recipe = craftingRecipes->FindMatch(
        std::span<const Ref<SparkData>>(slottedSparks.data(), slottedSparks.size()));
    // A recipe whose result failed to load makes nothing.
    const Ref<Equipment> result = recipe ? recipe->result : Ref<Equipment>();
    const bool matched = result != nullptr;
    // Ownership is looked up only when there is a result, so a null item is never passed on.
    const bool owned = matched && RequireAvatar()->equipmentData->OwnsEquipment(result);
    itemPreview->Refresh(result, owned);
    inventoryView->Refresh();

    bool anyFilled = false;
    for (const Ref<SparkData>& slotted : slottedSparks) anyFilled = anyFilled || slotted != nullptr;
    // A match alone is not enough: an item the avatar already owns keeps the button off, and so do
    // empty slots, whatever FindMatch returned for them.
    craftButton->interactable(matched && !owned && anyFilled);
    detailsGroup->BuildSortedToggleList();
}

void CraftingMenuController::OnCraftButtonClicked() { FireAndForget(OnCraftClicked()); }

// The item is added and the slots are emptied before the save starts, so the autosave is requested
// with both changes made. It also means that a Hide during the save finds no sparks to refund for
// an item already made.
Task<> CraftingMenuController::OnCraftClicked() {
    Ref<CraftingMenuController> self(this);
    std::shared_ptr<CraftingRecipes::Recipe> recipe = craftingRecipes->FindMatch(
        std::span<const Ref<SparkData>>(slottedSparks.data(), slottedSparks.size()));
    if (!recipe) throw NullReferenceException("Nothing to craft: the slotted sparks match no recipe.");
    // Held as its own reference, since the overlay needs it after the save, when the slots no
    // longer lead to the recipe.
    const Ref<Equipment> result = recipe->result;
    RequireAvatar()->equipmentData->AddToInventory(result);
    // Taken from the store when slotted: emptying the slots spends them.
    for (Ref<SparkData>& slotted : slottedSparks) slotted = nullptr;

    Task<std::shared_ptr<DMSave>> saving = SaveSystem::I()->AutosaveHomeBase();
    co_await saving;
    // The crafting itself is complete by now; a menu destroyed during the save only loses the
    // presentation.
    if (!self) co_return;

    // With the slots now empty, this turns the craft button off before the overlay opens.
    RefreshViews();
    craftingResultOverlay->Show(result);
    GlobalGameData::I()->dialogueManager()->Trigger(DialogueScriptTrigger::ItemCrafted);
}

} // namespace DM
