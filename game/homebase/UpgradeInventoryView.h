#pragma once
// UpgradeInventoryView: the upgrading menu's list: per tab, the owned pieces
// that have an upgrade recipe and are not upgraded yet, in inventory order.
// The chosen tab and the recipes survive between showings; the first tab is
// chosen on the very first refresh only.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/homebase/TabData.h"
#include "game/homebase/UpgradeInventoryEquipmentView.h"
#include "game/state/UpgradeRecipes.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class UpgradeInventoryView : public Engine::MonoBehaviour {
    ENGINE_TYPE(UpgradeInventoryView, Engine::MonoBehaviour)
public:
    using RecipePtr = std::shared_ptr<UpgradeRecipes::Recipe>;

    UpgradeInventoryView() = default;

    // Forwards an item's click.
    Engine::Action<RecipePtr> onEquipmentClicked;
    // Serialized.
    // Of UpgradeInventoryEquipmentView.
    Engine::Ref<Kelmo::PrefabPool> equipmentViewPool;
    // Of PlayerAbilityDetailView.
    Engine::Ref<Kelmo::PrefabPool> tooltipViewPool;
    std::vector<std::shared_ptr<TabData>> tabs;
    Engine::Ref<Kelmo::ToggleButtonGroup> equipmentGroup;

    // Runtime.
    Engine::Ref<UpgradeRecipes> upgradeRecipes;
    std::shared_ptr<TabData> currentTab;
    const std::vector<Engine::Ref<UpgradeInventoryEquipmentView>>& equipmentViews() const noexcept {
        return equipmentViews_;
    }

    // None does nothing. The first call remembers the recipes and chooses the
    // first tab (ArgumentException without tabs).
    void Refresh(Engine::Ref<UpgradeRecipes> recipes);
    // Lists the tab; focuses the list when it lists anything.
    void OnTabClicked(std::shared_ptr<TabData> tab);
    // A weapon's ability panels (nothing for armour).
    void OnShowTooltips(RecipePtr recipe);
    void OnHideToolips(RecipePtr recipe);

protected:
    void Awake() override;

private:
    void OnItemClicked(RecipePtr recipe);
    void ReleaseItems();

    std::vector<Engine::Ref<UpgradeInventoryEquipmentView>> equipmentViews_;
};

} // namespace DM
