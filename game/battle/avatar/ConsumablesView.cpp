/*
 * Keeps one pooled slot per consumable added while the row is bound. SetAvatar subscribes to the
 * avatar's added and removed events, whose handlers spawn or despawn slots and keep the slots list
 * in step. Slot events come back here: clicks are passed on, and focus shows or hides the shared
 * tooltip. OnDestroy drops the avatar subscriptions.
 */
#include "game/battle/avatar/ConsumablesView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/Consumable.h"
#include "game/battle/avatar/ConsumableSlotView.h"
#include "game/battle/avatar/ConsumableTooltipView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(ConsumablesView, "DM") {
    type.Field("slotPool", &ConsumablesView::slotPool);
    type.Field("tooltipView", &ConsumablesView::tooltipView);
}

void ConsumablesView::SetAvatar(Ref<Avatar> value) {
    if (!value) throw Engine::ArgumentNullException("The consumables row needs an avatar.");
    avatar = value;
    value->onConsumableAdded->Add(Avatar::ConsumableEvent::AsyncHandler(this, &ConsumablesView::OnConsumableAdded));
    value->onConsumableRemoved->Add(Avatar::ConsumableEvent::AsyncHandler(this, &ConsumablesView::OnConsumableRemoved));
    HideTooltip();
}

void ConsumablesView::SetToggleGroup(Ref<Engine::ToggleGroup> group) { toggleGroup = group; }

Task<> ConsumablesView::OnConsumableAdded(Ref<Consumable> consumable) {
    Ref<ConsumableSlotView> slot = slotPool->Spawn<ConsumableSlotView>();
    if (!slot) throw Engine::InvalidOperationException("The consumables row's pool gave no slot.");
    slot->SetConsumable(consumable);
    // Takes the group held at this moment; a later SetToggleGroup does not reach slots already in
    // the row.
    slot->SetToggleGroup(toggleGroup);
    // These three subscriptions belong to one stay in the row and are undone in
    // OnConsumableRemoved before the slot returns to the pool.
    slot->onClicked += {this, &ConsumablesView::OnSlotClicked};
    slot->onPointerEnter += {this, &ConsumablesView::OnSlotPointerEnter};
    slot->onPointerExit += {this, &ConsumablesView::OnSlotPointerExit};
    slots.Add(slot);
    return Engine::CompletedTask();
}

// Finds the slot by the consumable it is bound to. With slots for A, B and C, removing B finds
// index 1, and C then moves from 2 to 1, so a slot's index must not be kept across removals.
Task<> ConsumablesView::OnConsumableRemoved(Ref<Consumable> consumable) {
    int32_t index = -1;
    for (int32_t i = 0; i < slots.Count(); ++i)
        if (slots[i]->consumable() == consumable) {
            index = i;
            break;
        }
    // Only a consumable added before the row was bound has no slot.
    if (index < 0) {
        HideTooltip();
        return Engine::CompletedTask();
    }
    Ref<ConsumableSlotView> slot = slots[index];
    // Unbinding comes before the despawn, so a pooled slot does not hold on to a consumable that
    // has left.
    slot->SetConsumable(nullptr);
    // The slot object will be reused. Without these removals its next stay would add a second set
    // of handlers, and one click would raise onConsumableClicked twice.
    slot->onClicked -= {this, &ConsumablesView::OnSlotClicked};
    slot->onPointerEnter -= {this, &ConsumablesView::OnSlotPointerEnter};
    slot->onPointerExit -= {this, &ConsumablesView::OnSlotPointerExit};
    slotPool->Despawn(slot);
    slots.RemoveAt(index);
    // The tooltip may be describing the consumable that just left, so it is hidden without waiting
    // for the slot to report a pointer exit.
    HideTooltip();
    return Engine::CompletedTask();
}

void ConsumablesView::OnSlotClicked(Ref<Consumable> consumable) { onConsumableClicked(consumable); }
// Show is asynchronous but this handler returns nothing, so the task is started and left to run.
void ConsumablesView::OnSlotPointerEnter(Ref<Consumable> consumable) { Engine::FireAndForget(tooltipView->Show(consumable)); }
void ConsumablesView::OnSlotPointerExit(Ref<Consumable> /*consumable*/) { HideTooltip(); }

void ConsumablesView::HideTooltip() { tooltipView->gameObject()->SetActive(false); }

void ConsumablesView::OnDestroy() {
    Ref<Avatar> followed = avatar;
    // A row that was never bound has no subscriptions to drop.
    if (!followed) return;
    followed->onConsumableAdded->Remove(Avatar::ConsumableEvent::AsyncHandler(this, &ConsumablesView::OnConsumableAdded));
    followed->onConsumableRemoved->Remove(Avatar::ConsumableEvent::AsyncHandler(this, &ConsumablesView::OnConsumableRemoved));
}

} // namespace DM
