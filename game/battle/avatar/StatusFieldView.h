#pragma once
// StatusFieldView: one HUD entry of the status-field list: the kind's icon
// and name, and a tooltip with its name and description while selected or
// hovered.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "game/battle/avatar/StatusField.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class StatusFieldView : public Engine::MonoBehaviour,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler {
    ENGINE_TYPE(StatusFieldView, MonoBehaviour)
public:
    StatusFieldView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<GenericTooltipView> tooltipView;
    Engine::Ref<Kelmo::LocalizedText> nameText;
    // Found in Awake.
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    // The field shown.
    Engine::Ref<StatusField> statusField;

    void SetData(Engine::Ref<StatusField> field);
    void OnSelected();
    void OnDeselected();
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTooltip();
    void HideTooltip();

    // The texts of the field last set: the entry keeps them after the field goes.
    Engine::String name_ = Engine::String(std::string());
    Engine::String description_ = Engine::String(std::string());
};

} // namespace DM
