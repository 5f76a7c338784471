#pragma once
// ConsumableSlotView: one slot of the consumables row. A click raises
// onClicked; hovering and gamepad selection both raise onPointerEnter, leaving
// and deselection onPointerExit, so every way of focusing shows the tooltip.
// Slots are pooled: a despawned slot keeps its last icon until bound again.
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {
class Image;
class ToggleGroup;
} // namespace Engine
namespace Kelmo {
class ToggleButton;
}

namespace DM {

class Consumable;
class ResourceView;

class ConsumableSlotView : public Engine::MonoBehaviour,
                           public Engine::IPointerEnterHandler,
                           public Engine::IPointerExitHandler {
    ENGINE_TYPE(ConsumableSlotView, MonoBehaviour)
public:
    ConsumableSlotView() = default;

    Engine::Action<Engine::Ref<Consumable>> onClicked;
    Engine::Action<Engine::Ref<Consumable>> onPointerEnter;
    Engine::Action<Engine::Ref<Consumable>> onPointerExit;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<ResourceView> usesView;
    Engine::Ref<Kelmo::ToggleButton> button;

    // None while pooled.
    const Engine::Ref<Consumable>& consumable() const { return consumable_; }

    // Shows the consumable's icon and remaining uses; none only forgets it.
    void SetConsumable(Engine::Ref<Consumable> consumable);
    void SetToggleGroup(Engine::Ref<Engine::ToggleGroup> group);

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnClick();
    void OnSelect();
    void OnDeselect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Consumable> consumable_;
};

} // namespace DM
