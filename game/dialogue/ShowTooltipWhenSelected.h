#pragma once
// ShowTooltipWhenSelected: the base of every control that explains itself in
// a shared GenericTooltipView while it is selected (keyboard or gamepad focus
// through its ToggleButton) or hovered by the pointer. Subclasses override the
// two text getters to build their texts from live data.
//
// Focus and pointer drive the same panel and nothing arbitrates between them:
// on a panel shared by several controls the last show or hide wins, so moving
// from A to B may leave it hidden when A's deselect comes after B's select.
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class ShowTooltipWhenSelected : public Engine::MonoBehaviour,
                                public Engine::IPointerEnterHandler,
                                public Engine::IPointerExitHandler {
    ENGINE_TYPE(ShowTooltipWhenSelected, Engine::MonoBehaviour)
public:
    ShowTooltipWhenSelected() = default;

    // Serialized, in this order.
    Engine::Action<> onShow;
    Engine::Action<> onHide;
    // The panel shown; may be shared by many controls.
    Engine::Ref<GenericTooltipView> tooltipView;
    // Localisation keys of the default texts.
    Engine::String defaultTitleString = "";
    Engine::String defaultDescriptionString = "";

    // The ToggleButton on the same object, found in Awake; without one only
    // the pointer shows the panel.
    Engine::Ref<Kelmo::ToggleButton> toggleButton;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    virtual Engine::String GetTooltipTitleString();
    virtual Engine::String GetTooltipDescriptionString();

    // Shows the panel with this control's texts, then raises onShow.
    void OnSelected();
    // Hides the panel, then raises onHide.
    void OnDeselected();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    GenericTooltipView& panel() const;
};

} // namespace DM
