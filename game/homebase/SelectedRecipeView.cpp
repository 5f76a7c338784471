/*
 * Rebuilds the details panel for the recipe it is given: pooled cost views first, then the name,
 * then the ability pair for a weapon. A null recipe hides the panel's game object, and the next
 * real one brings it back.
 */
#include "game/homebase/SelectedRecipeView.h"

#include "engine/core/Exceptions.h"
#include "game/data/ArmorSetData.h"
#include "game/data/Weapon.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SelectedRecipeView, "DM") {
    type.Field("equipmentName", &SelectedRecipeView::equipmentName);
    type.Field("abilityParent", &SelectedRecipeView::abilityParent);
    type.Field("oldAbilityView", &SelectedRecipeView::oldAbilityView);
    type.Field("newAbilityView", &SelectedRecipeView::newAbilityView);
    type.Field("sparkPool", &SelectedRecipeView::sparkPool);
}

void SelectedRecipeView::Refresh(const std::shared_ptr<UpgradeRecipes::Recipe>& recipe) {
    // The old views go back to the pool before the early return, and costViews_ is emptied with
    // them, so the list never names a view that was spawned for an earlier recipe.
    sparkPool->DespawnAll();
    costViews_.clear();
    if (!recipe) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);

    for (const std::shared_ptr<SparkCost>& cost : recipe->costs) {
        Ref<EquipmentUpgradeSparkCostView> view = sparkPool->Spawn<EquipmentUpgradeSparkCostView>();
        if (!view) throw NullReferenceException("The upgrade details' cost pool gave no cost view.");
        view->Refresh(cost->spark, cost->amount);
        costViews_.push_back(view);
    }

    const Ref<Equipment>& equipment = recipe->equipment;
    if (equipment == nullptr) throw NullReferenceException("The chosen upgrade recipe's equipment has not loaded.");
    equipmentName->SetString(equipment->GetDisplayName(false));

    if (Ref<Weapon> weapon = equipment.As<Weapon>()) {
        abilityParent->SetActive(true);
        // Both views get the same ability; only the flag differs, false for the state before the
        // upgrade and true for the one after.
        Ref<AbilityData> ability = weapon->GetUpgradedAbility();
        oldAbilityView->SetAbilityData(ability, false);
        newAbilityView->SetAbilityData(ability, true);
    } else {
        abilityParent->SetActive(false);
    }
}

} // namespace DM
