/*
 * Relays the swap button's clicks as onSwap while the component is enabled, and splits a refresh
 * in two: the lock state changes at once, the focus list in a coroutine.
 */
#include "game/homebase/DetailsPanelView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DetailsPanelView, "DM") {
    type.Field("swapButton", &DetailsPanelView::swapButton);
    type.Field("lockIcon", &DetailsPanelView::lockIcon);
}

Ref<Kelmo::ToggleButtonGroup> DetailsPanelView::toggleButtonGroup() const {
    if (!swapButton) return {};
    return swapButton->group().As<Kelmo::ToggleButtonGroup>();
}

void DetailsPanelView::OnEnable() {
    if (swapButton) swapButton->onClicked += {this, &DetailsPanelView::OnSwapClicked};
}

void DetailsPanelView::OnDisable() {
    // Must name the same object and method as OnEnable, since that pair identifies the handler to
    // remove.
    if (swapButton) swapButton->onClicked -= {this, &DetailsPanelView::OnSwapClicked};
}

void DetailsPanelView::OnSwapClicked() { onSwap.Invoke(); }

void DetailsPanelView::Refresh(bool locked) {
    if (lockIcon) lockIcon->SetActive(locked);
    if (swapButton) swapButton->interactable(!locked);
    StartCoroutine(RebuildList());
}

Coroutine DetailsPanelView::RebuildList() {
    // The refreshed content is in place by the next frame.
    co_yield nullptr;
    // Looked up after the yield, so the group used is the one the button belongs to by then.
    Ref<Kelmo::ToggleButtonGroup> group = toggleButtonGroup();
    if (group) group->BuildSortedToggleList({});
}

} // namespace DM
