/*
 * Turns button and pointer input into the slot's own events, each carrying the bound consumable.
 * The button handlers are attached only while the slot is enabled. SetConsumable decides what
 * those events carry, requests the icon and connects the use counter to its view.
 */
#include "game/battle/avatar/ConsumableSlotView.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/avatar/Consumable.h"
#include "game/core/AssetManager.h"
#include "game/core/ResourceView.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(ConsumableSlotView, "DM") {
    type.Field("icon", &ConsumableSlotView::icon);
    type.Field("usesView", &ConsumableSlotView::usesView);
    type.Field("button", &ConsumableSlotView::button);
}

void ConsumableSlotView::OnEnable() {
    button->onClicked += {this, &ConsumableSlotView::OnClick};
    button->onSelected += {this, &ConsumableSlotView::OnSelect};
    button->onDeselected += {this, &ConsumableSlotView::OnDeselect};
}

// Mirrors OnEnable exactly. A slot that is switched off and on again would otherwise be subscribed
// twice and raise onClicked twice for one click.
void ConsumableSlotView::OnDisable() {
    button->onClicked -= {this, &ConsumableSlotView::OnClick};
    button->onSelected -= {this, &ConsumableSlotView::OnSelect};
    button->onDeselected -= {this, &ConsumableSlotView::OnDeselect};
}

void ConsumableSlotView::SetConsumable(Ref<Consumable> consumable) {
    // Stored before the null check, so passing none unbinds the slot while its icon and uses view
    // stay untouched.
    consumable_ = consumable;
    if (!consumable) return;
    if (!consumable->data) throw Engine::NullReferenceException("Consumable " + consumable->name() + " has no data to show.");
    // The callback captures the image and not the slot. The load may finish later, so it checks
    // that the image still exists before setting the sprite.
    Ref<Engine::Image> image = icon;
    AssetManager::I()->Load<Engine::Sprite>(
        consumable->data->icon, LoadCallback<Engine::Sprite>([image](Ref<Engine::Sprite> sprite) {
            if (image) image->sprite(sprite);
        }),
        AssetGroup::Battle, consumable->data->displayName);
    // The counter is made in the consumable's Awake, so the consumable must be awake before it is
    // bound here.
    usesView->SetResource(consumable->uses());
}

void ConsumableSlotView::SetToggleGroup(Ref<Engine::ToggleGroup> group) { button->group(group); }

void ConsumableSlotView::OnClick() { onClicked(consumable_); }
void ConsumableSlotView::OnSelect() { onPointerEnter(consumable_); }
void ConsumableSlotView::OnDeselect() { onPointerExit(consumable_); }
void ConsumableSlotView::OnPointerEnter(Engine::PointerEventData& /*eventData*/) { onPointerEnter(consumable_); }
void ConsumableSlotView::OnPointerExit(Engine::PointerEventData& /*eventData*/) { onPointerExit(consumable_); }

} // namespace DM
