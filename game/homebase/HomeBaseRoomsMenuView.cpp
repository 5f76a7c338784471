/*
 * Turns clicks on the tabs and the pause button into calls of the view's two callbacks, with
 * handlers added on enable and removed on disable.
 */
#include "game/homebase/HomeBaseRoomsMenuView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseRoomsMenuView, "DM") {
    type.Field("pauseButton", &HomeBaseRoomsMenuView::pauseButton);
    type.Field("tabButtons", &HomeBaseRoomsMenuView::tabButtons);
}

Delegate<void()> HomeBaseRoomsMenuView::TabHandler(std::size_t index) {
    // Reaches the view through a weak handle: a button never keeps the menu alive.
    Ref<HomeBaseRoomsMenuView> self(this);
    // Slots count from 0 and rooms from 1, so tabButtons[2] reports room 3.
    const int32_t room = static_cast<int32_t>(index) + 1;
    // The slot's address is the handler's identity: OnDisable builds a new delegate, and -= can
    // match it to the one OnEnable added.
    return Delegate<void()>::Bind(&tabIdentities_[index], [self, room] {
        if (HomeBaseRoomsMenuView* view = self.unchecked()) view->OnClickTab(room);
    });
}

void HomeBaseRoomsMenuView::OnEnable() {
    // Bounded by both sizes, so a fifth button would get no handler.
    for (std::size_t i = 0; i < tabButtons.size() && i < tabIdentities_.size(); ++i)
        tabButtons[i]->onClicked += TabHandler(i);
    pauseButton->onClicked += {this, &HomeBaseRoomsMenuView::OnClickPause};
}

void HomeBaseRoomsMenuView::OnDisable() {
    for (std::size_t i = 0; i < tabButtons.size() && i < tabIdentities_.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->onClicked -= TabHandler(i);
    if (pauseButton) pauseButton->onClicked -= {this, &HomeBaseRoomsMenuView::OnClickPause};
}

void HomeBaseRoomsMenuView::OnClickTab(int32_t room) {
    if (onTabClicked) onTabClicked(room);
}

void HomeBaseRoomsMenuView::OnClickPause() {
    if (onPauseClicked) onPauseClicked();
}

} // namespace DM
