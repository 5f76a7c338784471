/*
 * Shows and hides a tooltip panel in answer to two sources, the toggle button's selection events
 * and the pointer. Both run into OnSelected and OnDeselected, which drive the panel and then raise
 * the matching event; the texts come from virtual getters. Awake must find the button before
 * OnEnable subscribes to it, and OnDisable takes the same two handlers off again.
 */
#include "game/dialogue/ShowTooltipWhenSelected.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShowTooltipWhenSelected, "DM") {
    type.Field("tooltipView", &ShowTooltipWhenSelected::tooltipView);
    type.Field("defaultTitleString", &ShowTooltipWhenSelected::defaultTitleString);
    type.Field("defaultDescriptionString", &ShowTooltipWhenSelected::defaultDescriptionString);
}

GenericTooltipView& ShowTooltipWhenSelected::panel() const {
    // Resolved at each use, so a missing panel is reported with the control's name the moment it
    // is needed.
    GenericTooltipView* view = tooltipView.get();
    if (!view) throw Engine::NullReferenceException("The control '" + name() + "' has no tooltip panel to drive.");
    return *view;
}

void ShowTooltipWhenSelected::Awake() {
    toggleButton = GetComponent<Kelmo::ToggleButton>();
    panel().Hide();
}

void ShowTooltipWhenSelected::OnEnable() {
    if (Kelmo::ToggleButton* button = toggleButton.get()) {
        button->onSelected += {this, &ShowTooltipWhenSelected::OnSelected};
        button->onDeselected += {this, &ShowTooltipWhenSelected::OnDeselected};
    }
}

void ShowTooltipWhenSelected::OnDisable() {
    if (Kelmo::ToggleButton* button = toggleButton.unchecked()) {
        // Without this a disabled control would go on driving the panel, and the next OnEnable
        // would add the handlers a second time.
        button->onSelected -= {this, &ShowTooltipWhenSelected::OnSelected};
        button->onDeselected -= {this, &ShowTooltipWhenSelected::OnDeselected};
    }
}

Engine::String ShowTooltipWhenSelected::GetTooltipTitleString() { return defaultTitleString; }

Engine::String ShowTooltipWhenSelected::GetTooltipDescriptionString() { return defaultDescriptionString; }

void ShowTooltipWhenSelected::OnSelected() {
    // The texts are read first, so a getter that fails leaves the panel as it was.
    Engine::String title = GetTooltipTitleString();
    Engine::String description = GetTooltipDescriptionString();
    panel().Show(title, description);
    // Reached only after the panel was shown; a missing panel throws first and onShow is not
    // raised.
    onShow.Invoke();
}

void ShowTooltipWhenSelected::OnDeselected() {
    panel().Hide();
    onHide.Invoke();
}

void ShowTooltipWhenSelected::OnPointerEnter(Engine::PointerEventData&) { OnSelected(); }

void ShowTooltipWhenSelected::OnPointerExit(Engine::PointerEventData&) { OnDeselected(); }

} // namespace DM
