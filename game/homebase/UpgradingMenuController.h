#pragma once
// UpgradingMenuController: the home-base menu that spends sparks to upgrade
// an owned piece of equipment once. It works on the avatar's data directly
// (the next autosave writes the change). The upgrade button is usable only
// when every cost of the chosen recipe is affordable; the upgrade relies on
// that and checks nothing again.
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/SelectedRecipeView.h"
#include "game/homebase/UpgradeInventoryView.h"
#include "game/state/UpgradeRecipes.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class UpgradingMenuController : public MenuView {
    ENGINE_TYPE(UpgradingMenuController, MenuView)
public:
    using RecipePtr = std::shared_ptr<UpgradeRecipes::Recipe>;
    static constexpr const char* LoadLabel = "upgrade recipes";

    UpgradingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
    // Serialized.
    Engine::AssetReferenceT<UpgradeRecipes> upgradeRecipesRef;
    Engine::Ref<UpgradeInventoryView> inventoryView;
    Engine::Ref<SelectedRecipeView> selectedRecipeView;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Kelmo::ToggleButton> upgradeButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> detailsGroup;

    // Runtime.
    RecipePtr selectedRecipe;
    Engine::Ref<UpgradeRecipes> upgradeRecipes;

    // Starts ShowMenu without awaiting it.
    void Show() override;
    // Loads the recipes and their pieces and sparks with input disabled (the
    // request goes on every path), then shows the menu. A failed load ends
    // the task with its exception and shows nothing.
    Engine::Task<> ShowMenu();
    void Hide() override;

    void RefreshViews();
    // Chooses the recipe, or clears the choice when it is the chosen one.
    void OnEquipmentClicked(RecipePtr recipe);
    void OnUpgradeClicked();
    void OnBackClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Counts showings and hidings, so a showing still loading does not open
    // a menu hidden meanwhile.
    int32_t showing_ = 0;
};

} // namespace DM
