#pragma once
// SelectedRecipeView: the upgrading menu's details panel for the chosen
// recipe: the piece's name, its costs and, for a weapon, the ability the
// upgrade improves before and after. Hidden while nothing is chosen.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/EquipmentUpgradeSparkCostView.h"
#include "game/state/UpgradeRecipes.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class SelectedRecipeView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SelectedRecipeView, Engine::MonoBehaviour)
public:
    SelectedRecipeView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> equipmentName;
    Engine::Ref<Engine::GameObject> abilityParent;
    Engine::Ref<EquipmentAbilityView> oldAbilityView;
    Engine::Ref<EquipmentAbilityView> newAbilityView;
    // Of EquipmentUpgradeSparkCostView.
    Engine::Ref<Kelmo::PrefabPool> sparkPool;

    const std::vector<Engine::Ref<EquipmentUpgradeSparkCostView>>& costViews() const noexcept { return costViews_; }

    void Refresh(const std::shared_ptr<UpgradeRecipes::Recipe>& recipe);

private:
    std::vector<Engine::Ref<EquipmentUpgradeSparkCostView>> costViews_;
};

} // namespace DM
