/*
 * Combines two independent inputs, the slotted spark and the lock, into one button state. Refresh
 * and SetIsLocked may come in either order, because each stores its own input and then recomputes
 * the button from both.
 */
#include "game/homebase/SlottedSparkView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SlottedSparkView, "DM") {
    type.Field("icon", &SlottedSparkView::icon);
    type.Field("button", &SlottedSparkView::button);
    type.Field("locked", &SlottedSparkView::locked);
}

void SlottedSparkView::OnEnable() {
    if (button) button->onClicked += {this, &SlottedSparkView::OnClicked};
}

void SlottedSparkView::OnDisable() {
    if (button) button->onClicked -= {this, &SlottedSparkView::OnClicked};
}

void SlottedSparkView::OnClicked() {
    if (onClicked) onClicked.Invoke(spark);
}

void SlottedSparkView::Refresh(const Ref<SparkData>& value) {
    spark = value;
    const bool hasSpark = spark != nullptr;
    icon->sprite(hasSpark ? spark->icon : Ref<Sprite>());
    icon->enabled(hasSpark);
    button->interactable(hasSpark && !isLocked);
}

void SlottedSparkView::SetIsLocked(bool value) {
    isLocked = value;
    button->interactable(spark != nullptr && !isLocked);
    locked->SetActive(isLocked);
    // The lock switches the icon's game object while Refresh switches the image component, so
    // unlocking an empty slot still shows no icon.
    icon->gameObject()->SetActive(!isLocked);
}

} // namespace DM
