/*
 * Links a button to a debug tool while the component is enabled, splitting the button's click into
 * the view's own two events.
 */
#include "game/core/DebugToolView.h"

#include "engine/ui/Text.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DebugToolView, "DM") {
    type.Field("nameLabel", &DebugToolView::nameLabel);
    type.Field("toggleButton", &DebugToolView::toggleButton);
}

void DebugToolView::OnEnable() { toggleButton->onClicked += {this, &DebugToolView::OnClicked}; }

void DebugToolView::OnDisable() { toggleButton->onClicked -= {this, &DebugToolView::OnClicked}; }

void DebugToolView::Initialize(std::shared_ptr<DebugTool> value) {
    tool_ = std::move(value);
    nameLabel->text(tool_->name());
    toggleButton->behavior = tool_->isToggle() ? Kelmo::ToggleButton::Behavior::Toggle
                                               : Kelmo::ToggleButton::Behavior::Button;
}

void DebugToolView::SetIsOn(bool value) { toggleButton->SetIsOnWithoutNotify(value); }

void DebugToolView::OnClicked() {
    const Ref<DebugToolView> self(this);
    onToggled.Invoke(self, toggleButton->isOn());
    // Pressing a lit toggle button puts it out, so the press stops here and the tool does not run
    // again. A view without a tool goes on to onClicked.
    if (tool_ && tool_->isToggle() && !toggleButton->isOn()) return;
    onClicked.Invoke(self);
}

} // namespace DM
