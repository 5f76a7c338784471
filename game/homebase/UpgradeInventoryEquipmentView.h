#pragma once
// UpgradeInventoryEquipmentView: one upgradable piece in the upgrading
// menu's list: its name, its abilities (a weapon) or description (an armour
// set), and what its upgrade costs. Confirming it raises onClicked; the
// pointer over it asks the list for the weapon's ability panels.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/EquipmentUpgradeSparkCostView.h"
#include "game/state/UpgradeRecipes.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class UpgradeInventoryEquipmentView : public Engine::MonoBehaviour,
                                      public Engine::IPointerEnterHandler,
                                      public Engine::IPointerExitHandler {
    ENGINE_TYPE(UpgradeInventoryEquipmentView, Engine::MonoBehaviour)
public:
    using RecipePtr = std::shared_ptr<UpgradeRecipes::Recipe>;

    UpgradeInventoryEquipmentView() = default;

    Engine::Action<RecipePtr> onClicked;
    Engine::Action<RecipePtr> onShowTooltips;
    Engine::Action<RecipePtr> onHideTooltips;
    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Kelmo::LocalizedText> descriptionLabel;
    Engine::Ref<Kelmo::ToggleButton> button;
    std::vector<Engine::Ref<EquipmentAbilityView>> abilityViews;
    // Of EquipmentUpgradeSparkCostView.
    Engine::Ref<Kelmo::PrefabPool> sparkCostPool;

    const RecipePtr& recipe() const noexcept { return recipe_; }
    const std::vector<Engine::Ref<EquipmentUpgradeSparkCostView>>& costViews() const noexcept { return costViews_; }

    // None clears the costs and leaves the rest as it was. A piece that is
    // neither a weapon nor an armour set is a NotImplementedException.
    void Refresh(RecipePtr recipe);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClicked();

    RecipePtr recipe_;
    std::vector<Engine::Ref<EquipmentUpgradeSparkCostView>> costViews_;
};

} // namespace DM
