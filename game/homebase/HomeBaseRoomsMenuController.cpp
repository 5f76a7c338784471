/*
 * Ties the rooms menu to the rooms controller while the component is enabled: a tab click becomes
 * a navigation, and the pause button and the pause input both end in onShowPauseMenu.
 */
#include "game/homebase/HomeBaseRoomsMenuController.h"

#include "kelmo/input/KelmoInput.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseRoomsMenuController, "DM") {
    type.Field("view", &HomeBaseRoomsMenuController::view);
    type.Field("roomsController", &HomeBaseRoomsMenuController::roomsController);
}

void HomeBaseRoomsMenuController::OnEnable() {
    view->onTabClicked = {this, &HomeBaseRoomsMenuController::OnTabClicked};
    view->onPauseClicked = {this, &HomeBaseRoomsMenuController::ShowPauseMenu};
}

void HomeBaseRoomsMenuController::OnDisable() {
    // Without a view there are no callbacks left to clear; OnEnable, by contrast, needs one
    // assigned.
    if (!view) return;
    view->onTabClicked = {};
    view->onPauseClicked = {};
}

void HomeBaseRoomsMenuController::Update() {
    const Ref<Kelmo::KelmoInput>& input = Kelmo::KelmoInput::I;
    // Polled on every update; while there is no input instance the action is simply not read.
    if (input && input->IsActionTriggered(PauseAction)) onShowPauseMenu.Invoke();
}

void HomeBaseRoomsMenuController::Show() {
    MenuView::Show();
    roomsController->Unfade();
}

void HomeBaseRoomsMenuController::Hide() {
    MenuView::Hide();
    roomsController->Fade();
}

void HomeBaseRoomsMenuController::ShowPauseMenu() { onShowPauseMenu.Invoke(); }

void HomeBaseRoomsMenuController::OnTabClicked(int32_t room) { roomsController->NavigateToLocation(room); }

} // namespace DM
