#pragma once
// RecyclingMenuController: the home-base menu that trades single sparks for
// dust and back, at each spark type's dust value and dust price. The picked
// spark type stays picked while the menu is hidden. The buttons are usable
// only when their exchange is affordable; the handlers check nothing again.
#include "engine/async/Coroutine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/SparkData.h"
#include "game/homebase/DustView.h"
#include "game/homebase/InventoryView.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/RecycleButtonView.h"
#include "game/homebase/SelectedSparkView.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class RecyclingMenuController : public MenuView {
    ENGINE_TYPE(RecyclingMenuController, MenuView)
public:
    RecyclingMenuController() = default;

    // Back to the rooms.
    Engine::Action<> onNavigateBack;
    // Serialized.
    Engine::Ref<InventoryView> inventoryView;
    Engine::Ref<DustView> dustView;
    Engine::Ref<SelectedSparkView> selectedSparkView;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<RecycleButtonView> createButton;
    Engine::Ref<RecycleButtonView> destroyButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> sparksGroup;
    Engine::Ref<Kelmo::ToggleButtonGroup> buttonsGroup;

    // Runtime: none until the player picks a spark type.
    Engine::Ref<SparkData> selectedSpark;

    void Show() override;
    void Hide() override;

    void OnBackClicked();
    void RefreshViews();
    // A type the avatar holds none of is not picked.
    void OnInventorySparkClicked(Engine::Ref<SparkData> spark);
    void OnCreateClicked();
    void OnDestroyClicked();

protected:
    void Awake() override;
    void Update() override;

private:
    void Subscribe(bool on);
    Engine::Coroutine FocusSparksNextFrame();
};

} // namespace DM
