/*
 * Collects the slot views below it once, in Awake, then fans refreshes and highlight changes out
 * to them and funnels their clicks into one event.
 */
#include "game/homebase/EquippedView.h"

#include "engine/core/GameObject.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquippedView, "DM") {}

void EquippedView::Awake() {
    group_ = GetComponent<Kelmo::ToggleButtonGroup>();
    // The true argument includes inactive children, so slots hidden at that moment are wired as
    // well.
    slots_ = GetComponentsInChildren<EquippedSlotView>(true);
    for (const Ref<EquippedSlotView>& slot : slots_) slot->onClicked += {this, &EquippedView::OnSlotClicked};
}

void EquippedView::OnDestroy() {
    for (const Ref<EquippedSlotView>& slot : slots_)
        if (slot) slot->onClicked -= {this, &EquippedView::OnSlotClicked};
}

void EquippedView::OnSlotClicked(Ref<EquippedSlotView> slot) { onClicked.Invoke(slot); }

void EquippedView::Refresh(const AvatarEquipmentData& data) {
    for (const Ref<EquippedSlotView>& slot : slots_) slot->Refresh(data);
}

void EquippedView::OnHighlightedChanged(bool on) {
    for (const Ref<EquippedSlotView>& slot : slots_) slot->OnHighlightedChanged(on);
}

void EquippedView::SetVisible(bool visible) { gameObject()->SetActive(visible); }

} // namespace DM
