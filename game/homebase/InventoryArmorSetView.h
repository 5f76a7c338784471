#pragma once
// InventoryArmorSetView: an armour set in the armour menu's list: its name and
// whether it is worn. Only the pointer shows its tooltip.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/ArmorSetData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class InventoryArmorSetView : public Engine::MonoBehaviour,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
    ENGINE_TYPE(InventoryArmorSetView, Engine::MonoBehaviour)
public:
    InventoryArmorSetView() = default;

    Engine::Action<Engine::Ref<ArmorSetData>> onClicked;
    Engine::Action<Engine::Ref<ArmorSetData>> onShowTooltips;
    Engine::Action<Engine::Ref<ArmorSetData>> onHideTooltips;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Engine::GameObject> equippedIndicator;
    Engine::Ref<Kelmo::ToggleButton> button;

    const Engine::Ref<ArmorSetData>& item() const noexcept { return item_; }

    // The name (armour sets with the avatar's upgraded suffix) and the worn indicator.
    void Refresh(Engine::Ref<ArmorSetData> item, bool isEquipped);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConfirmed();

    Engine::Ref<ArmorSetData> item_;
};

} // namespace DM
