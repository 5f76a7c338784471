/*
 * Fills the resources panel from a region's statistics and turns its buttons into requests to the
 * scene controller. SetRegion moves the item subscription from the old region to the new one,
 * hands the materials resource to its own view and then runs UpdateItems once; later item changes
 * arrive through the event. Enabling and disabling manage the sideways navigation handlers, which
 * merely pass the event on. SetRegion relies on the selected expedition already being stored in
 * the global game data.
 */
#include "game/expedition/RegionStatsView.h"

#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/TrackingRecipesViewController.h"
#include "game/state/GlobalGameData.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionStatsView, "DM") {
    type.Field("materialIcon", &RegionStatsView::materialIcon);
    type.Field("materialsView", &RegionStatsView::materialsView);
    type.Field("essenceView", &RegionStatsView::essenceView);
    type.Field("consumableViews", &RegionStatsView::consumableViews);
    type.Field("recipesButton", &RegionStatsView::recipesButton);
    type.Field("equipmentButton", &RegionStatsView::equipmentButton);
    type.Field("toggleButtonGroup", &RegionStatsView::toggleButtonGroup);
}

void RegionStatsView::OnEnable() {
    if (Kelmo::ToggleButtonGroup* group = toggleButtonGroup.get()) {
        // The panel is a vertical list: sideways is the way out.
        group->onNavigateLeft += {this, &RegionStatsView::OnNavigateAway};
        group->onNavigateRight += {this, &RegionStatsView::OnNavigateAway};
    }
}

void RegionStatsView::OnDisable() {
    if (Kelmo::ToggleButtonGroup* group = toggleButtonGroup.unchecked()) {
        group->onNavigateLeft -= {this, &RegionStatsView::OnNavigateAway};
        group->onNavigateRight -= {this, &RegionStatsView::OnNavigateAway};
    }
}

void RegionStatsView::OnNavigateAway() { onNavigateAway.Invoke(); }

void RegionStatsView::SetRegion(std::shared_ptr<Region> region) {
    if (!region) throw Engine::ArgumentNullException("The resources panel needs a region.");
    // Without this step the earlier region, if still alive, would keep refreshing the panel. If it
    // is already gone, lock gives null and there is nothing to leave.
    if (std::shared_ptr<Region> previous = region_.lock())
        previous->stats()->onItemsChanged -= {this, &RegionStatsView::UpdateItems};
    region_ = region;
    region->stats()->onItemsChanged += {this, &RegionStatsView::UpdateItems};
    materialsView->SetResource(region->stats()->materials());

    const std::shared_ptr<ExpeditionData>& expedition = GlobalGameData::I()->selectedExpedition();
    if (!expedition || !expedition->biome())
        throw Engine::NullReferenceException("The resources panel needs the selected expedition's biome.");
    // The biome's tracking data holds the icon itself, loaded with the biome.
    materialIcon->sprite(expedition->biome()->trackingData.materialIcon);

    // A second region does not double the buttons' handlers.
    if (Kelmo::ToggleButton* recipes = recipesButton.get()) {
        recipes->onClicked -= {this, &RegionStatsView::OnOpenLocalRecipes};
        recipes->onClicked += {this, &RegionStatsView::OnOpenLocalRecipes};
    }
    if (Kelmo::ToggleButton* equipment = equipmentButton.get()) {
        equipment->onClicked -= {this, &RegionStatsView::OnOpenEquipment};
        equipment->onClicked += {this, &RegionStatsView::OnOpenEquipment};
    }
    // The event reports later changes, so the current essence and consumables have to be drawn
    // once by hand.
    UpdateItems();
}

void RegionStatsView::UpdateItems() {
    // The weak reference does not keep the region alive; an update after its release leaves the
    // last values on screen.
    const std::shared_ptr<Region> region = region_.lock();
    if (!region) return;
    const std::shared_ptr<RegionStats>& stats = region->stats();
    essenceView->SetEssence(stats->essence());
    const std::vector<Engine::Ref<ConsumableData>>& slots = stats->consumables();
    // The views set the length of the loop: two views with three slots show slots 0 and 1, while
    // three views with two slots throw at index 2.
    for (std::size_t i = 0; i < consumableViews.size(); ++i) {
        if (i >= slots.size())
            throw Engine::IndexOutOfRangeException("The resources panel has more consumable views than the region has slots.");
        consumableViews[i]->SetConsumable(slots[i]);
    }
}

void RegionStatsView::OnOpenLocalRecipes() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("The resources panel needs the region scene controller.");
    Engine::Ref<TrackingRecipesViewController> window = controller->recipesViewController;
    if (!window) throw Engine::NullReferenceException("The region scene controller has no crafting window.");
    // The settlement test happens at the click, so the window opens for the cell the avatar stands
    // on at that moment.
    Engine::FireAndForget(window->Show(controller->isOnSettlement()));
}

void RegionStatsView::OnOpenEquipment() {
    Engine::Debug::LogWarning("The equipment cannot be changed on the region map.", this);
}

} // namespace DM
