/*
 * Runs a crafting window from opening through selection and purchase to closing. Show activates
 * the object, builds the slots, waits for the asset loads and one frame, then places the focus and
 * lets Update take input. A slot's onSelect reaches OnViewSelect, which fills the details and
 * stores selectedItem_; OnCraft later spends the region's materials on that item. openCount_ is
 * the token by which Show notices, after each wait, that a later Show or Hide has overtaken it.
 * Materials are read from the region's stats whenever they are needed, while isInventoryFull holds
 * the answer of the last RefreshItems.
 */
#include "game/expedition/TrackingRecipesViewController.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/tween/Shortcuts.h"
#include "game/core/AssetManager.h"
#include "game/core/SoundController.h"
#include "game/data/AvatarData.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/expedition/RegionViewController.h"
#include "game/state/GlobalGameData.h"
#include "game/state/RegionStats.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingRecipesViewController, "DM") {
    type.Field("canvasGroup", &TrackingRecipesViewController::canvasGroup);
    type.Field("essenceViewPool", &TrackingRecipesViewController::essenceViewPool);
    type.Field("consumableViewPool", &TrackingRecipesViewController::consumableViewPool);
    type.Field("diviningRodView", &TrackingRecipesViewController::diviningRodView);
    type.Field("essenceViewMax", &TrackingRecipesViewController::essenceViewMax);
    type.Field("consumableViewMax", &TrackingRecipesViewController::consumableViewMax);
    type.Field("costWarning", &TrackingRecipesViewController::costWarning);
    type.Field("settlementWarning", &TrackingRecipesViewController::settlementWarning);
    type.Field("inventoryFullWarning", &TrackingRecipesViewController::inventoryFullWarning);
    type.Field("craftPrompt", &TrackingRecipesViewController::craftPrompt);
    type.Field("craftButton", &TrackingRecipesViewController::craftButton);
    type.Field("backButton", &TrackingRecipesViewController::backButton);
    type.Field("backgroundButton", &TrackingRecipesViewController::backgroundButton);
    type.Field("detailsView", &TrackingRecipesViewController::detailsView);
    type.Field("toggleButtonGroup", &TrackingRecipesViewController::toggleButtonGroup);
}

namespace {
using ViewHandler = Engine::Delegate<void(Engine::Ref<TrackingRecipeView>)>;

// An index past the end counts as free, so a short list is never read out of bounds. OnCraft
// therefore checks the size again before it writes.
bool IsTaken(const std::vector<Engine::Ref<ConsumableData>>& slots, std::size_t index) {
    return index < slots.size() && static_cast<bool>(slots[index]);
}

void SetShown(const Engine::Ref<Engine::GameObject>& prompt, bool shown) {
    if (Engine::GameObject* object = prompt.get()) object->SetActive(shown);
}
} // namespace

// The stats are looked up through the region controller on each call, so the window keeps no
// reference to them between calls.
RegionStats& TrackingRecipesViewController::Stats() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller)
        throw Engine::NullReferenceException("The crafting window needs the region scene controller and its region.");
    return *controller->stats();
}

// The item is cast to each kind in turn. With nothing selected both casts fail and the result is
// nullopt, which canAffordSelectedItem takes as not affordable.
std::optional<int32_t> TrackingRecipesViewController::GetCraftCost(
    const Engine::Ref<Kelmo::AddressableScriptableObject>& item) {
    if (Engine::Ref<ConsumableData> consumable = item.As<ConsumableData>()) return consumable->craftCost;
    if (Engine::Ref<EssenceData> essence = item.As<EssenceData>()) return essence->craftCost;
    return std::nullopt;
}

void TrackingRecipesViewController::Awake() {
    // The first fade-in starts from this zero, so the window does not flash up at full alpha.
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha(0.0f);
    // A window first woken by Show stays open.
    if (!activating_) gameObject()->SetActive(false);
}

void TrackingRecipesViewController::Update() {
    if (!isShown) return;
    Kelmo::KelmoInput* input = Kelmo::KelmoInput::I.get();
    if (!input) return;
    const Engine::String context =
        toggleButtonGroup ? toggleButtonGroup->context : Engine::String(Kelmo::ToggleButtonGroup::DefaultContext);
    if (input->IsConfirmButtonDown(context)) OnCraft();
    if (input->IsCancelButtonDown(context)) Hide();
}

void TrackingRecipesViewController::AddListeners() {
    // Listeners of an earlier Show that was never hidden are replaced, not doubled.
    RemoveListeners();
    if (Engine::Button* background = backgroundButton.get())
        background->onClick().AddListener({this, &TrackingRecipesViewController::OnBack});
    if (Kelmo::ToggleButton* back = backButton.get()) back->onClicked += {this, &TrackingRecipesViewController::OnBack};
    if (Kelmo::ToggleButton* craft = craftButton.get()) craft->onClicked += {this, &TrackingRecipesViewController::OnCraft};
}

void TrackingRecipesViewController::RemoveListeners() {
    if (Engine::Button* background = backgroundButton.unchecked())
        background->onClick().RemoveListener({this, &TrackingRecipesViewController::OnBack});
    if (Kelmo::ToggleButton* back = backButton.unchecked()) back->onClicked -= {this, &TrackingRecipesViewController::OnBack};
    if (Kelmo::ToggleButton* craft = craftButton.unchecked())
        craft->onClicked -= {this, &TrackingRecipesViewController::OnCraft};
}

Engine::Ref<TrackingRecipeView> TrackingRecipesViewController::SpawnView(Kelmo::PrefabPool* pool, const char* kind) {
    if (!pool) throw Engine::NullReferenceException(std::string("The crafting window has no ") + kind + " slot pool.");
    Engine::Ref<TrackingRecipeView> view = pool->Spawn<TrackingRecipeView>();
    if (!view) throw Engine::NullReferenceException(std::string("The crafting window's ") + kind + " pool gave no recipe slot.");
    // Only the selection is wired. Crafting starts from the craft button or from the confirm press
    // in Update, not from the slot's onConfirm.
    view->onSelect += ViewHandler(this, &TrackingRecipesViewController::OnViewSelect);
    // Moving each slot to the end makes the sibling order follow the spawn order, in whatever
    // order the pool hands them out.
    view->transform()->SetAsLastSibling();
    return view;
}

Engine::Task<> TrackingRecipesViewController::Show(bool atSettlement) {
    // Without the biome's recipes nothing can be shown: fail before touching the window.
    const std::shared_ptr<ExpeditionData> expedition = GlobalGameData::I()->selectedExpedition();
    if (!expedition) throw Engine::NullReferenceException("The crafting window needs the selected expedition.");
    Engine::Ref<BiomeData> biome = expedition->biome();
    if (!biome) throw Engine::NullReferenceException("The selected expedition has no biome to offer recipes from.");
    const BiomeTrackingData& tracking = biome->trackingData;

    // Each co_await below is followed by a comparison with this number. If this Show takes 1 and a
    // Hide raises the count to 2 during the loading, the resumed Show finds 1 != 2 and stops
    // before it fades the window in.
    const int32_t opening = ++openCount_;
    isShown = false;
    isAtSettlement = atSettlement;
    // A window still fading out must not be deactivated when that fade ends.
    if (canvasGroup) Engine::DOKill(canvasGroup);
    activating_ = true;
    gameObject()->SetActive(true);
    activating_ = false;
    AddListeners();
    selectedItem_ = {};

    // Slots of an earlier Show are kept. With a maximum of 6 and 4 essences on offer, slots 0 to 3
    // get data while 4 and 5 are built but hidden; essences beyond the maximum get no slot.
    if (essenceViews.empty()) {
        for (int32_t i = 0; i < essenceViewMax; ++i) {
            Engine::Ref<TrackingRecipeView> view = SpawnView(essenceViewPool.get(), "essence");
            if (static_cast<std::size_t>(i) < tracking.essences.size())
                view->SetData(tracking.essences[static_cast<std::size_t>(i)]);
            else
                view->SetContentsVisible(false);
            essenceViews.push_back(view);
        }
    }
    if (consumableViews.empty()) {
        const std::shared_ptr<AvatarData>& avatar = GlobalGameData::I()->avatarData();
        if (!avatar) throw Engine::NullReferenceException("The crafting window needs the avatar's data.");
        const bool conditionsUnlocked = avatar->unlockedConditions;
        for (int32_t i = 0; i < consumableViewMax; ++i) {
            Engine::Ref<TrackingRecipeView> view = SpawnView(consumableViewPool.get(), "consumable");
            const std::size_t index = static_cast<std::size_t>(i);
            Engine::Ref<ConsumableData> offered = index < tracking.consumables.size() ? tracking.consumables[index]
                                                                                      : Engine::Ref<ConsumableData>();
            // A recipe still locked keeps its place as a hidden slot and the later ones do not
            // move up: if index 2 is locked, slot 2 stays hidden and index 3 still goes to slot 3.
            if (offered && (conditionsUnlocked || !offered->requiresConditionsUnlock))
                view->SetData(offered);
            else
                view->SetContentsVisible(false);
            consumableViews.push_back(view);
        }
    }
    if (TrackingRecipeView* rod = diviningRodView.get()) rod->SetContentsVisible(false);
    // Running this before the waits sets the greying before the fade-in starts. As the selection
    // was just emptied, it also switches off prompts left from an earlier opening.
    RefreshItems();

    Engine::Task<int32_t> loading = AssetManager::I()->WaitUntilAllLoaded();
    co_await loading;
    if (opening != openCount_) co_return;

    // The fade is not awaited, so the window can already take input while its alpha is still
    // rising.
    static_cast<void>(Engine::DOFade(canvasGroup, 1.0f, FadeDuration));
    // A window shown again replaces its own request instead of clashing with it.
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, FocusPriority);
    Engine::Task<> frame = Kelmo::AsyncUtils::WaitOneFrame();
    co_await frame;
    if (opening != openCount_) co_return;

    toggleButtonGroup->BuildSortedToggleList();
    Kelmo::ToggleButtonGroup::LoseFocusAll(toggleButtonGroup->context);
    if (essenceViews.empty())
        throw Engine::ArgumentOutOfRangeException("The crafting window has no essence slot to take the focus.");
    toggleButtonGroup->Focus(Engine::Ref<Engine::Toggle>(essenceViews.front()->toggleButton));
    // Set last, so Update handles no press before the focus has been placed.
    isShown = true;
}

void TrackingRecipesViewController::Hide() {
    ++openCount_;
    isShown = false;
    if (canvasGroup) {
        // A fade-in that is still running is ended first, or two tweens would pull the alpha in
        // opposite directions.
        Engine::DOKill(canvasGroup);
        Engine::Ref<TrackingRecipesViewController> self(this);
        Engine::DOFade(canvasGroup, 0.0f, FadeDuration)->OnComplete([self] {
            // The window can be destroyed before the fade ends, so the callback checks its
            // reference first.
            if (self) self->gameObject()->SetActive(false);
        });
    } else {
        gameObject()->SetActive(false);
    }
    RemoveListeners();
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    // Raised last, once the listeners and the focus request are gone, but without waiting for the
    // fade: listeners can hear of the closing while the window is still fading out.
    onClosed.Invoke();
}

void TrackingRecipesViewController::OnBack() { Hide(); }

bool TrackingRecipesViewController::canAffordSelectedItem() const {
    const std::optional<int32_t> cost = GetCraftCost(selectedItem_);
    // An equal amount is enough: 5 materials cover a cost of 5. Without a cost the test stops
    // before Stats is called.
    return cost && Stats().materials()->amount() >= *cost;
}

int32_t TrackingRecipesViewController::GetNextItemSlot() {
    const std::vector<Engine::Ref<ConsumableData>>& slots = Stats().consumables();
    if (!IsTaken(slots, 0)) return 0;
    if (!IsTaken(slots, 1)) return 1;
    return -1;
}

void TrackingRecipesViewController::RefreshItems() {
    RegionStats& stats = Stats();
    // Worked out before the loops because the consumables' greying and UpdatePrompt both read it.
    // With 10 materials, a consumable costing 8 is bright while slot 0 or 1 is free and grey once
    // both are taken.
    isInventoryFull = IsTaken(stats.consumables(), 0) && IsTaken(stats.consumables(), 1);
    const int32_t materials = stats.materials()->amount();
    for (const Engine::Ref<TrackingRecipeView>& view : essenceViews) {
        // Slots without an item are skipped and keep their looks, as they are hidden anyway.
        if (Engine::Ref<EssenceData> essence = view->essence()) view->SetCanCraft(materials >= essence->craftCost);
    }
    for (const Engine::Ref<TrackingRecipeView>& view : consumableViews) {
        if (Engine::Ref<ConsumableData> consumable = view->consumable())
            view->SetCanCraft(materials >= consumable->craftCost && !isInventoryFull);
    }
    UpdatePrompt();
}

void TrackingRecipesViewController::UpdatePrompt() {
    // All four go off first, so a prompt from the previous selection cannot stay beside the new
    // one. With a free slot, at a settlement, 3 materials against a cost of 5 then leave only
    // costWarning on.
    SetShown(costWarning, false);
    SetShown(settlementWarning, false);
    SetShown(inventoryFullWarning, false);
    SetShown(craftPrompt, false);
    if (!selectedItem_) return;
    if (isInventoryFull)
        SetShown(inventoryFullWarning, true);
    else if (!isAtSettlement)
        SetShown(settlementWarning, true);
    else if (canAffordSelectedItem())
        SetShown(craftPrompt, true);
    else
        SetShown(costWarning, true);
}

void TrackingRecipesViewController::OnViewSelect(Engine::Ref<TrackingRecipeView> view) {
    // A null view and a slot without a recipe end the same way: cost and item stay empty, the
    // details are cleared, the craft button is off and no prompt shows.
    std::optional<int32_t> cost;
    Engine::Ref<Kelmo::AddressableScriptableObject> item;
    if (Engine::Ref<ConsumableData> consumable = view ? view->consumable() : Engine::Ref<ConsumableData>()) {
        detailsView->SetData(consumable);
        cost = consumable->craftCost;
        item = view->data();
    } else if (Engine::Ref<EssenceData> essence = view ? view->essence() : Engine::Ref<EssenceData>()) {
        detailsView->SetData(essence);
        cost = essence->craftCost;
        item = view->data();
    } else {
        detailsView->Clear();
    }
    selectedItem_ = item;
    // The button follows the cost alone; OnCraft itself checks the free slots and the settlement.
    if (Kelmo::ToggleButton* craft = craftButton.get())
        craft->interactable(cost.has_value() && Stats().materials()->amount() >= *cost);
    UpdatePrompt();
}

void TrackingRecipesViewController::OnCraft() {
    // The craft button and the confirm press both lead here, so the rules are checked at the
    // moment of the purchase instead of relying on the button's state.
    if (!selectedItem_ || isInventoryFull || !isAtSettlement || !canAffordSelectedItem()) return;

    RegionStats& stats = Stats();
    if (Engine::Ref<ConsumableData> consumable = selectedItem_.As<ConsumableData>()) {
        SoundController::I().PlayOneShot(consumable->craftSound.Path);
        // The payment is started but not awaited, so the item is stored without waiting for that
        // task to end.
        Engine::FireAndForget(stats.materials()->Lose(consumable->craftCost));
        const int32_t slot = GetNextItemSlot();
        // The slot is -1 when both are taken. The size test covers a short list: with one entry,
        // already taken, GetNextItemSlot gives 1, and 1 >= 1 throws instead of writing past the
        // end.
        if (slot < 0 || static_cast<std::size_t>(slot) >= stats.consumables().size())
            throw Engine::IndexOutOfRangeException("No consumable slot is free for the crafted consumable.");
        stats.consumables()[static_cast<std::size_t>(slot)] = consumable;
    } else if (Engine::Ref<EssenceData> essence = selectedItem_.As<EssenceData>()) {
        SoundController::I().PlayOneShot(essence->craftSound.Path);
        Engine::FireAndForget(stats.materials()->Lose(essence->craftCost));
        // The essence carried before is gone; its materials are not refunded.
        stats.essence(essence);
    } else {
        RefreshItems();
        return;
    }

    // Raised after the item is stored, so listeners that read the stats find the new one.
    stats.onItemsChanged.Invoke();
    if (const std::shared_ptr<DialogueManager>& dialogue = GlobalGameData::I()->dialogueManager())
        dialogue->Trigger(DialogueScriptTrigger::SettlementPurchase);
    else
        Engine::Debug::LogWarning("A settlement purchase was made with no dialogue manager to hear of it.", this);
    // A purchase can use up the materials or fill the last free slot, so the greying and the
    // prompt are worked out again. The selection is kept, and another press buys the same recipe
    // again if the checks still pass.
    RefreshItems();
}

} // namespace DM
