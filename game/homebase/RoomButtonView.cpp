#include "game/homebase/RoomButtonView.h"

namespace DM {

ENGINE_DEFINE_TYPE(RoomButtonView, "DM") { type.Field("toggleButton", &RoomButtonView::toggleButton); }

void RoomButtonView::OnEnable() {
    OpenCloseView::OnEnable();
    toggleButton->onClicked += {this, &RoomButtonView::OnToggleButtonClicked};
}

void RoomButtonView::OnDisable() {
    OpenCloseView::OnDisable();
    // The button may have gone first (a scene unloading); nothing is left to let go of then.
    if (toggleButton) toggleButton->onClicked -= {this, &RoomButtonView::OnToggleButtonClicked};
}

void RoomButtonView::OnToggleButtonClicked() { onClick.Invoke(); }

} // namespace DM
