#pragma once
// TileModifierView: one HUD entry of the tile modifier list: the kind's name
// on its HUD material, with a tooltip while selected or hovered.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class TileModifier;

class TileModifierView : public Engine::MonoBehaviour,
                         public Engine::IPointerEnterHandler,
                         public Engine::IPointerExitHandler {
    ENGINE_TYPE(TileModifierView, MonoBehaviour)
public:
    TileModifierView() = default;

    // Serialized, in this order.
    Engine::Ref<GenericTooltipView> tooltip;
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Engine::Image> materialBg;

    // The toggle button on the same object, found when it wakes.
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    // The modifier shown.
    Engine::Ref<TileModifier> modifier;

    void SetData(Engine::Ref<TileModifier> modifier);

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
};

} // namespace DM
