#pragma once
// ConsumablesView: the HUD row of consumable slots. It follows the avatar's
// consumables from the moment it is bound (those held before get no slot, so
// the fight binds the row before it adds them), one pooled slot per
// consumable, and passes a slot's click on through onConsumableClicked.
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class ToggleGroup;
}
namespace Kelmo {
class PrefabPool;
}

namespace DM {

class Avatar;
class Consumable;
class ConsumableSlotView;
class ConsumableTooltipView;

class ConsumablesView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ConsumablesView, MonoBehaviour)
public:
    ConsumablesView() = default;

    Engine::Action<Engine::Ref<Consumable>> onConsumableClicked;

    // A pool of ConsumableSlotView copies.
    Engine::Ref<Kelmo::PrefabPool> slotPool;
    Engine::Ref<ConsumableTooltipView> tooltipView;

    Engine::Ref<Avatar> avatar;
    // In order of addition.
    Engine::List<Engine::Ref<ConsumableSlotView>> slots;
    Engine::Ref<Engine::ToggleGroup> toggleGroup;

    void SetAvatar(Engine::Ref<Avatar> value);
    // The group of the slots added from now on.
    void SetToggleGroup(Engine::Ref<Engine::ToggleGroup> group);

    // Handlers of the avatar's events; both complete at once.
    Engine::Task<> OnConsumableAdded(Engine::Ref<Consumable> consumable);
    Engine::Task<> OnConsumableRemoved(Engine::Ref<Consumable> consumable);

    void OnSlotClicked(Engine::Ref<Consumable> consumable);
    void OnSlotPointerEnter(Engine::Ref<Consumable> consumable);
    void OnSlotPointerExit(Engine::Ref<Consumable> consumable);

protected:
    void OnDestroy() override;

private:
    void HideTooltip();
};

} // namespace DM
