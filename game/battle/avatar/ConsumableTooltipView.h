#pragma once
// ConsumableTooltipView: the consumables row's tooltip: name, range line and
// effect text of one consumable.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Kelmo {
class LocalizedText;
}

namespace DM {

class Consumable;

class ConsumableTooltipView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ConsumableTooltipView, MonoBehaviour)
public:
    ConsumableTooltipView() = default;

    Engine::Ref<Kelmo::LocalizedText> nameText;
    Engine::Ref<Kelmo::LocalizedText> rangeText;
    Engine::Ref<Kelmo::LocalizedText> effectText;

    // Fills the texts, then shows the tooltip. Started, not awaited, by the row.
    Engine::Task<> Show(Engine::Ref<Consumable> consumable);
    void Hide();
};

} // namespace DM
