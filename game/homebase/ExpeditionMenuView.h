#pragma once
// ExpeditionMenuView: the home-base menu with the expeditions on offer, as a
// list of panels and as pins on a map; choosing a panel opens its details.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/data/ExpeditionData.h"
#include "game/homebase/ExpeditionListView.h"
#include "game/homebase/ExpeditionMapView.h"
#include "game/homebase/MenuView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class ExpeditionMenuView : public MenuView {
    ENGINE_TYPE(ExpeditionMenuView, MenuView)
public:
    // The focus context and navigation scheme of the home-base menus.
    static constexpr const char* NavigationContext = Kelmo::ToggleButtonGroup::DefaultContext;

    ExpeditionMenuView() = default;

    // The chosen expedition.
    Engine::Action<std::shared_ptr<ExpeditionData>> onChooseExpedition;
    // Back to the rooms.
    Engine::Action<> onNavigateBack;
    // Serialized.
    Engine::Ref<ExpeditionListView> expeditionList;
    Engine::Ref<ExpeditionMapView> expeditionMap;
    Engine::Ref<Kelmo::ToggleButton> backButton;

    // Refreshes the map, then lists the avatar's offered expeditions.
    void Show() override;
    void Hide() override;

    // Reports the choice to the dialogue manager, then raises onChooseExpedition.
    void OnChooseExpedition(std::shared_ptr<ExpeditionData> e);
    void OnNavigateBack();

protected:
    void Update() override;

private:
    void Unsubscribe();
};

} // namespace DM
