#pragma once
// HomeBaseMenuView: the four room buttons that lead from the rooms into the
// expedition, crafting, recycling and upgrading menus, each raising its own
// callback while the view is enabled.
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/homebase/RoomButtonView.h"

namespace DM {

class HomeBaseMenuView : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomeBaseMenuView, Engine::MonoBehaviour)
public:
    HomeBaseMenuView() = default;

    Engine::Action<> onNavigateToExpeditions;
    Engine::Action<> onNavigateToCrafting;
    Engine::Action<> onNavigateToRecycling;
    Engine::Action<> onNavigateToUpgrading;

    // Serialized: one room button per callback, in the same order.
    Engine::Ref<RoomButtonView> expeditionsButton;
    Engine::Ref<RoomButtonView> craftingButton;
    Engine::Ref<RoomButtonView> recyclingButton;
    Engine::Ref<RoomButtonView> upgradingButton;

    void OnNavigateToExpeditions();
    void OnNavigateToCrafting();
    void OnNavigateToRecycling();
    void OnNavigateToUpgrading();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
