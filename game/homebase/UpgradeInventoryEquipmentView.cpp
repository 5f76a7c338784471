/*
 * Shows one recipe as a list entry and passes that recipe to listeners on a click and when the
 * pointer enters or leaves. Refresh stores the recipe first, then rebuilds name, body and costs
 * from it and from the avatar's equipment data, which must exist by then. The piece's class
 * decides the body: an armour set shows its description, a weapon its abilities.
 */
#include "game/homebase/UpgradeInventoryEquipmentView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarData.h"
#include "game/data/Weapon.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(UpgradeInventoryEquipmentView, "DM") {
    type.Field("nameLabel", &UpgradeInventoryEquipmentView::nameLabel);
    type.Field("descriptionLabel", &UpgradeInventoryEquipmentView::descriptionLabel);
    type.Field("button", &UpgradeInventoryEquipmentView::button);
    type.Field("abilityViews", &UpgradeInventoryEquipmentView::abilityViews);
    type.Field("sparkCostPool", &UpgradeInventoryEquipmentView::sparkCostPool);
}

void UpgradeInventoryEquipmentView::OnEnable() {
    if (button) button->onClicked += {this, &UpgradeInventoryEquipmentView::OnButtonClicked};
}

void UpgradeInventoryEquipmentView::OnDisable() {
    if (button) button->onClicked -= {this, &UpgradeInventoryEquipmentView::OnButtonClicked};
}

void UpgradeInventoryEquipmentView::OnButtonClicked() {
    if (onClicked) onClicked.Invoke(recipe_);
}

void UpgradeInventoryEquipmentView::OnPointerEnter(PointerEventData&) {
    if (onShowTooltips) onShowTooltips.Invoke(recipe_);
}

void UpgradeInventoryEquipmentView::OnPointerExit(PointerEventData&) {
    if (onHideTooltips) onHideTooltips.Invoke(recipe_);
}

void UpgradeInventoryEquipmentView::Refresh(RecipePtr recipe) {
    recipe_ = std::move(recipe);
    // Entries are pooled and refreshed repeatedly, so the previous recipe's costs must go before
    // new ones are spawned; otherwise they would pile up.
    sparkCostPool->DespawnAll();
    costViews_.clear();
    if (!recipe_) return;

    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("An upgrade entry needs the avatar's data.");
    const std::shared_ptr<AvatarEquipmentData>& equipment = avatar->equipmentData;
    const Ref<Equipment>& piece = recipe_->equipment;
    if (piece == nullptr) throw NullReferenceException("An upgrade entry's equipment has not loaded.");
    nameLabel->SetString(piece->GetDisplayName(equipment->IsEquipmentUpgraded(piece)));

    if (Ref<ArmorSetData> armor = piece.As<ArmorSetData>()) {
        for (const Ref<EquipmentAbilityView>& view : abilityViews) view->gameObject()->SetActive(false);
        descriptionLabel->gameObject()->SetActive(true);
        descriptionLabel->SetString(armor->description);
    } else if (Ref<Weapon> weapon = piece.As<Weapon>()) {
        const std::vector<Ref<AbilityData>> abilities = weapon->GetAllAbilities();
        // The loop runs over the views, not the abilities: with three views and two abilities the
        // third view is given a null ability, and abilities beyond the last view are not shown.
        for (std::size_t i = 0; i < abilityViews.size(); ++i) {
            const Ref<AbilityData> ability = i < abilities.size() ? abilities[i] : Ref<AbilityData>();
            // The null test comes first so that IsAbilityUpgraded is asked only about a real
            // ability.
            const bool upgraded = ability != nullptr && equipment->IsAbilityUpgraded(weapon, ability);
            abilityViews[i]->SetAbilityData(ability, upgraded);
        }
        descriptionLabel->gameObject()->SetActive(false);
    } else {
        // A piece of a third class fails here, after the name has been set and the old costs
        // removed but before a new cost is spawned.
        throw NotImplementedException("An upgrade entry cannot show equipment of class " + piece->GetType().Name() + ".");
    }

    for (const std::shared_ptr<SparkCost>& cost : recipe_->costs) {
        Ref<EquipmentUpgradeSparkCostView> view = sparkCostPool->Spawn<EquipmentUpgradeSparkCostView>();
        if (!view) throw NullReferenceException("An upgrade entry's cost pool gave no cost view.");
        view->Refresh(cost->spark, cost->amount);
        costViews_.push_back(view);
    }
}

} // namespace DM
