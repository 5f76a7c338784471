/*
 * Fills a HUD entry from a status field and opens or closes its tooltip. Selection through the
 * toggle button and hovering with the pointer lead to the same two methods, and neither source
 * remembers the other, so the latest event decides what is shown.
 */
#include "game/battle/avatar/StatusFieldView.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusFieldView, "DM") {
    type.Field("icon", &StatusFieldView::icon);
    type.Field("tooltipView", &StatusFieldView::tooltipView);
    type.Field("nameText", &StatusFieldView::nameText);
}

using Handler = Engine::Action<>::Handler;

void StatusFieldView::Awake() {
    toggleButton = GetComponent<Kelmo::ToggleButton>();
    // The button is optional; without one the tooltip answers to the pointer alone.
    if (toggleButton) {
        toggleButton->onSelected += Handler(this, &StatusFieldView::OnSelected);
        toggleButton->onDeselected += Handler(this, &StatusFieldView::OnDeselected);
    }
    // Starts the entry with its tooltip closed, whatever state the tooltip object was saved in.
    HideTooltip();
}

void StatusFieldView::OnDestroy() {
    if (!toggleButton) return;
    toggleButton->onSelected -= Handler(this, &StatusFieldView::OnSelected);
    toggleButton->onDeselected -= Handler(this, &StatusFieldView::OnDeselected);
}

// Calling it again replaces the earlier data, but a tooltip already open keeps its text until it
// is next shown.
void StatusFieldView::SetData(Engine::Ref<StatusField> field) {
    if (!field) throw Engine::ArgumentNullException("StatusFieldView.SetData needs a status field.");
    statusField = field;
    name_ = field->nameString;
    description_ = field->description;
    if (icon) {
        icon->sprite(field->icon);
        icon->color(field->color);
    }
    if (nameText) nameText->SetString(field->nameString);
}

void StatusFieldView::OnSelected() { ShowTooltip(); }
void StatusFieldView::OnDeselected() { HideTooltip(); }
void StatusFieldView::OnPointerEnter(Engine::PointerEventData&) { ShowTooltip(); }
void StatusFieldView::OnPointerExit(Engine::PointerEventData&) { HideTooltip(); }

void StatusFieldView::ShowTooltip() {
    if (tooltipView) tooltipView->Show(name_, description_);
}

void StatusFieldView::HideTooltip() {
    if (tooltipView) tooltipView->Hide();
}

} // namespace DM
