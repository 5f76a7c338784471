#pragma once
// InventorySnailCharmView: a snail charm in the armour menu's list: its name and
// whether it is worn. Only the pointer shows its tooltip.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/SnailCharmData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class InventorySnailCharmView : public Engine::MonoBehaviour,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
    ENGINE_TYPE(InventorySnailCharmView, Engine::MonoBehaviour)
public:
    InventorySnailCharmView() = default;

    Engine::Action<Engine::Ref<SnailCharmData>> onClicked;
    Engine::Action<Engine::Ref<SnailCharmData>> onShowTooltips;
    Engine::Action<Engine::Ref<SnailCharmData>> onHideTooltips;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> nameLabel;
    Engine::Ref<Engine::GameObject> equippedIndicator;
    Engine::Ref<Kelmo::ToggleButton> button;

    const Engine::Ref<SnailCharmData>& item() const noexcept { return item_; }

    // The name (armour sets with the avatar's upgraded suffix) and the worn indicator.
    void Refresh(Engine::Ref<SnailCharmData> item, bool isEquipped);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConfirmed();

    Engine::Ref<SnailCharmData> item_;
};

} // namespace DM
