#pragma once
// CraftingMenuController: the home-base menu that turns sparks into
// equipment. The player moves sparks from the spark list into up to three
// slots (one spark per type; the usable slots follow the avatar's crafting
// slot count); a slotted spark leaves the avatar's store at once and comes
// back when unslotted or when the player leaves. When the slotted set equals
// a recipe's spark set the preview shows what it makes, and crafting spends
// the sparks, adds the item, autosaves and presents the result.
#include <array>
#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/SparkData.h"
#include "game/homebase/CraftingResultOverlay.h"
#include "game/homebase/InventoryView.h"
#include "game/homebase/ItemPreview.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/SlottedSparkView.h"
#include "game/state/CraftingRecipes.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class CraftingMenuController : public MenuView {
    ENGINE_TYPE(CraftingMenuController, MenuView)
public:
    static constexpr int32_t SlotCount = 3;
    static constexpr const char* LoadLabel = "crafting recipes";

    CraftingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
    // Serialized.
    Engine::AssetReferenceT<CraftingRecipes> craftingRecipesRef;
    Engine::Ref<InventoryView> inventoryView;
    Engine::Ref<ItemPreview> itemPreview;
    // Of SlottedSparkView.
    Engine::Ref<Kelmo::PrefabPool> slottedSparkPool;
    Engine::Ref<CraftingResultOverlay> craftingResultOverlay;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Kelmo::ToggleButton> craftButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> sparksGroup;
    Engine::Ref<Kelmo::ToggleButtonGroup> detailsGroup;

    // Runtime.
    std::array<Engine::Ref<SparkData>, SlotCount> slottedSparks;
    std::array<Engine::Ref<SlottedSparkView>, SlotCount> slottedSparkViews;
    Engine::Ref<CraftingRecipes> craftingRecipes;

    // Starts ShowMenu without awaiting it.
    void Show() override;
    // Loads the recipes (input disabled meanwhile, on every path), then
    // shows the menu with empty slots and focuses the spark list a frame later.
    Engine::Task<> ShowMenu();
    void Hide() override;

    // Returns the slotted sparks to the store, then raises onNavigateBack.
    void OnBackClicked();
    void OnInventorySparkClicked(Engine::Ref<SparkData> spark);
    void OnSlottedSparkClicked(Engine::Ref<SparkData> spark);
    void RefreshViews();
    // Crafts the matched recipe. The craft button is usable only for a match
    // with an unowned result; nothing here checks that again.
    Engine::Task<> OnCraftClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnCraftButtonClicked();
    void OnBackButtonClicked();
    Engine::Coroutine FocusSparksNextFrame();

    // Counts showings and hidings, so a showing still loading does not open
    // a menu hidden meanwhile.
    int32_t showing_ = 0;
};

} // namespace DM
