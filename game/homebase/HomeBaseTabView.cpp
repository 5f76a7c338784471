/*
 * Adds RaisedSortingOffset to a tab's canvas or takes it off as the toggle changes, with the
 * raised flag recording whether the offset is applied so that it is not applied twice.
 */
#include "game/homebase/HomeBaseTabView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseTabView, "DM") {
    type.Field("canvas", &HomeBaseTabView::canvas);
    type.Field("toggle", &HomeBaseTabView::toggle);
}

void HomeBaseTabView::OnEnable() {
    toggle->onToggled += {this, &HomeBaseTabView::OnToggle};
    // Covers a toggle that is already on when the tab is enabled.
    if (toggle->isOn() && !raised) {
        canvas->sortingOrder(canvas->sortingOrder() + RaisedSortingOffset);
        raised = true;
    }
}

void HomeBaseTabView::OnDisable() {
    if (!toggle) return;
    toggle->onToggled -= {this, &HomeBaseTabView::OnToggle};
    if (toggle->isOn() && raised) {
        // Undoes the raise exactly: an order of 5 went to 105 and returns to 5.
        canvas->sortingOrder(canvas->sortingOrder() - RaisedSortingOffset);
        raised = false;
    }
}

void HomeBaseTabView::OnToggle(bool on) {
    if (on && !raised) {
        canvas->sortingOrder(canvas->sortingOrder() + RaisedSortingOffset);
        raised = true;
    } else if (!on && raised) {
        canvas->sortingOrder(canvas->sortingOrder() - RaisedSortingOffset);
        raised = false;
    }
}

} // namespace DM
