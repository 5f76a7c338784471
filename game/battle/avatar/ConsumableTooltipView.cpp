/*
 * Fills the name, range and effect texts of one consumable and activates the object as its last
 * step. The range line may have to wait for localization, so a hidden tooltip does not appear with
 * only part of its texts set.
 */
#include "game/battle/avatar/ConsumableTooltipView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/avatar/Consumable.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(ConsumableTooltipView, "DM") {
    type.Field("nameText", &ConsumableTooltipView::nameText);
    type.Field("rangeText", &ConsumableTooltipView::rangeText);
    type.Field("effectText", &ConsumableTooltipView::effectText);
}

Task<> ConsumableTooltipView::Show(Ref<Consumable> consumable) {
    // Checked before any text is touched, so a rejected call leaves the tooltip as it was.
    if (!consumable || !consumable->data)
        throw Engine::ArgumentNullException("The consumable tooltip needs a consumable with data.");
    nameText->localizedString(consumable->data->displayName);
    Task<Engine::String> ranging = consumable->GetRangeTooltip();
    Engine::String range = co_await ranging;
    rangeText->localizedString(range);
    effectText->localizedString(consumable->data->effectDescription);
    gameObject()->SetActive(true);
}

void ConsumableTooltipView::Hide() { gameObject()->SetActive(false); }

} // namespace DM
