#pragma once
// TrackingRecipesViewController: the settlement crafting window of the region
// map. The player spends the region's materials on one essence (a new one
// replaces the old, without refund) and on consumables for slots 0 and 1;
// the third consumable slot is not crafted into. Opened away from a
// settlement the window only shows the recipes and refuses to craft.
//
// Show builds the recipe slots on its first call and keeps them; every call
// refreshes which recipes are affordable. The window handles input only
// while isShown: from one frame after it opened (the first essence slot then
// has the focus) until Hide. Hide raises onClosed, which a settlement waits
// for before the avatar's step goes on.
//
// States: closed (inactive) -> opening (active, fading in) -> open (isShown)
// -> closing (fading out; inactive when the fade ends). A Hide while opening
// ends the opening; a Show while closing cancels the pending deactivation.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/expedition/TrackingRecipeDetailsView.h"
#include "game/expedition/TrackingRecipeView.h"
#include "kelmo/addressables/AddressableScriptableObject.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class RegionStats;

class TrackingRecipesViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingRecipesViewController, MonoBehaviour)
public:
    // The window's place among pending focus requests.
    static constexpr int32_t FocusPriority = 99;
    static constexpr float FadeDuration = 0.1f;

    TrackingRecipesViewController() = default;

    // Raised by Hide.
    Engine::Action<> onClosed;
    // Serialized, in this order.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Kelmo::PrefabPool> essenceViewPool;
    Engine::Ref<Kelmo::PrefabPool> consumableViewPool;
    // A recipe slot that Show hides.
    Engine::Ref<TrackingRecipeView> diviningRodView;
    int32_t essenceViewMax = 6;
    int32_t consumableViewMax = 10;
    Engine::Ref<Engine::GameObject> costWarning;
    Engine::Ref<Engine::GameObject> settlementWarning;
    Engine::Ref<Engine::GameObject> inventoryFullWarning;
    Engine::Ref<Engine::GameObject> craftPrompt;
    Engine::Ref<Kelmo::ToggleButton> craftButton;
    Engine::Ref<Kelmo::ToggleButton> backButton;
    Engine::Ref<Engine::Button> backgroundButton;
    Engine::Ref<TrackingRecipeDetailsView> detailsView;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;

    // The slots, built once.
    std::vector<Engine::Ref<TrackingRecipeView>> essenceViews;
    std::vector<Engine::Ref<TrackingRecipeView>> consumableViews;
    // Input is handled only while set.
    bool isShown = false;
    // Consumable slots 0 and 1 are both taken.
    bool isInventoryFull = false;
    // Crafting is allowed.
    bool isAtSettlement = false;

    // The recipe in the details panel: an EssenceData, a ConsumableData, or none.
    const Engine::Ref<Kelmo::AddressableScriptableObject>& selectedItem() const noexcept { return selectedItem_; }
    // An item is selected and the region's materials cover its cost.
    bool canAffordSelectedItem() const;

    // Opens the window; callers do not await it. With no essence slot it
    // fails with ArgumentOutOfRangeException when it would take the focus.
    Engine::Task<> Show(bool atSettlement);
    void Hide();
    void OnBack();
    // Crafts the selection when an item is selected, the inventory is not
    // full, the window is at a settlement and the materials cover the cost,
    // checked in that order; otherwise does nothing.
    void OnCraft();
    void OnViewSelect(Engine::Ref<TrackingRecipeView> view);
    // Greys what cannot be crafted and updates the prompt.
    void RefreshItems();
    // Shows at most one of the four prompt objects, by the first rule that
    // holds: full inventory, away from a settlement, affordable, too costly.
    void UpdatePrompt();
    // 0 when consumable slot 0 is empty, else 1 when slot 1 is, else -1.
    static int32_t GetNextItemSlot();

    // The craft cost of an essence or consumable; none for anything else.
    static std::optional<int32_t> GetCraftCost(const Engine::Ref<Kelmo::AddressableScriptableObject>& item);

protected:
    void Awake() override;
    void Update() override;

private:
    static RegionStats& Stats();
    void AddListeners();
    void RemoveListeners();
    Engine::Ref<TrackingRecipeView> SpawnView(Kelmo::PrefabPool* pool, const char* kind);

    Engine::Ref<Kelmo::AddressableScriptableObject> selectedItem_;
    // Counts Show and Hide calls, so an opening overtaken by a Hide stops.
    int32_t openCount_ = 0;
    // Set while Show activates the object, so a first Awake keeps it active.
    bool activating_ = false;
};

} // namespace DM
