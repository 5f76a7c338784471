#pragma once
// CompanionSelectMenuView: the home-base menu for the choice of the companions
// taken on the next hunt: one slot per companion slot of the avatar, and every
// listed companion, the locked ones shown but not clickable. The choice is
// edited here and reaches the avatar only through onCompanionsConfirmed.
#include <cstdint>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/core/AssetReferenceCompanionData.h"
#include "game/data/CompanionData.h"
#include "game/homebase/AvailableCompanionView.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/SelectedCompanionView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class CompanionSelectMenuView : public MenuView {
    ENGINE_TYPE(CompanionSelectMenuView, MenuView)
public:
    static constexpr const char* LoadLabel = "companion select";

    CompanionSelectMenuView() = default;

    // Leave without change.
    Engine::Action<> onNavigateBack;
    // The confirmed choice, in choice order (possibly empty).
    Engine::Action<std::vector<Engine::Ref<CompanionData>>> onCompanionsConfirmed;

    // Serialized.
    std::vector<AssetReferenceCompanionData> companionDatas;
    Engine::Ref<Kelmo::PrefabPool> selectedCompanionsPool;
    Engine::Ref<Kelmo::PrefabPool> availableCompanionsPool;
    // Navigation
    Engine::Ref<Kelmo::ToggleButton> cancelButton;
    Engine::Ref<Kelmo::ToggleButton> selectButton;

    // The choice being edited, in choice order.
    Engine::List<Engine::Ref<CompanionData>> companionChoice;
    std::vector<Engine::Ref<SelectedCompanionView>> selectedViews;
    std::vector<Engine::Ref<AvailableCompanionView>> availableViews;
    // Loaded on the first showing and kept, in room order.
    std::vector<Engine::Ref<CompanionData>> loadedCompanions;

    // Starts ShowMenu without awaiting it.
    void Show() override;
    // The menu's showing: slots, then (after the first load) the list.
    Engine::Task<> ShowMenu();
    void Hide() override;

    void OnNavigateBack();
    void OnConfirmCompanions();
    // Toggles the companion in or out of the choice; with every slot full a
    // new companion changes nothing.
    void OnCompanionChosen(Engine::Ref<CompanionData> companion);
    void RefreshAvailableCompanions();

protected:
    void Awake() override;
    void Update() override;

private:
    int32_t SlotCount() const;
    // Unsubscribes the entries and buttons and despawns both pools.
    void ReleaseViews();

    // Counts showings and hidings, so a showing that waited for the load
    // lists nothing once the menu has been hidden or shown again meanwhile.
    int32_t showing_ = 0;
    bool loadStarted_ = false;
    bool loadSorted_ = false;
};

} // namespace DM
