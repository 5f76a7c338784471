#pragma once
// HomeBaseRoomsMenuController: the root menu of the home base, over the rooms.
// Its tabs move between the rooms and its pause button (or the pause input)
// asks for the pause menu. Shown, it lifts the fade and brings the current
// room's buttons back; hidden, it dims the rooms and takes the buttons away.
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/homebase/HomeBaseRoomsController.h"
#include "game/homebase/HomeBaseRoomsMenuView.h"
#include "game/homebase/MenuView.h"

namespace DM {

class HomeBaseRoomsMenuController : public MenuView {
    ENGINE_TYPE(HomeBaseRoomsMenuController, MenuView)
public:
    // The input action that asks for the pause menu.
    static constexpr const char* PauseAction = "Pause";

    HomeBaseRoomsMenuController() = default;

    // The home-base menu controller opens the pause menu on it.
    Engine::Action<> onShowPauseMenu;
    // Serialized.
    Engine::Ref<HomeBaseRoomsMenuView> view;
    Engine::Ref<HomeBaseRoomsController> roomsController;

    void Show() override;
    void Hide() override;
    // Raises onShowPauseMenu.
    void ShowPauseMenu();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTabClicked(int32_t room);
};

} // namespace DM
