#pragma once
// EquippedArmorSetView: one line of what is worn: an armour set's name, or the
// empty text. While selected or under the pointer, a line holding an item
// shows its name and description in the tooltip.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/ArmorSetData.h"
#include "game/homebase/ArmorItemTooltipView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class EquippedArmorSetView : public Engine::MonoBehaviour,
                              public Engine::IPointerEnterHandler,
                              public Engine::IPointerExitHandler {
    ENGINE_TYPE(EquippedArmorSetView, Engine::MonoBehaviour)
public:
    EquippedArmorSetView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::String emptySlotString;
    Engine::Ref<ArmorItemTooltipView> tooltipView;
    Engine::Ref<Kelmo::ToggleButton> toggleButton;

    const Engine::Ref<ArmorSetData>& item() const noexcept { return item_; }

    void Refresh(Engine::Ref<ArmorSetData> item);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowTooltip();
    void HideTooltip();

    Engine::Ref<ArmorSetData> item_;
};

} // namespace DM
