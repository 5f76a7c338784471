#pragma once
// RegionStatsView: the expedition resources panel of the region map: the
// region's materials beside the biome's material icon, the essence and the
// consumables carried, and the buttons to the crafting window and to the
// equipment (not available on the map). It follows its region's item changes.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/ResourceView.h"
#include "game/expedition/TrackingConsumableView.h"
#include "game/expedition/TrackingEssenceView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class Region;

class RegionStatsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionStatsView, Engine::MonoBehaviour)
public:
    RegionStatsView() = default;

    // Raised when focus navigation leaves the panel sideways.
    Engine::Action<> onNavigateAway;
    // Serialized, in this order.
    Engine::Ref<Engine::Image> materialIcon;
    Engine::Ref<ResourceView> materialsView;
    Engine::Ref<TrackingEssenceView> essenceView;
    // One per consumable slot of the region statistics (at most three).
    std::vector<Engine::Ref<TrackingConsumableView>> consumableViews;
    Engine::Ref<Kelmo::ToggleButton> recipesButton;
    Engine::Ref<Kelmo::ToggleButton> equipmentButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;

    // The bound region (held weakly: the region's event holds this panel).
    std::shared_ptr<Region> region() const noexcept { return region_.lock(); }

    // Binds the panel to the region (leaving the one bound before) and shows it.
    void SetRegion(std::shared_ptr<Region> region);
    // Shows the region's essence and consumable slot i on the i-th view.
    void UpdateItems();
    // Opens the crafting window, at a settlement when the avatar stands on one.
    void OnOpenLocalRecipes();
    // The equipment cannot be changed on the map: a warning.
    void OnOpenEquipment();
    void OnNavigateAway();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<Region> region_;
};

} // namespace DM
