/*
 * Fills one pooled trigger line: it looks up the trigger's entry in triggerData, sets icon and
 * name from it, then awaits the description built from the ability's tooltip text.
 */
#include "game/dialogue/PlayerAbilityTriggerView.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/dialogue/AbilityTextUtil.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(TriggerData, "DM") {
    type.Field("trigger", &TriggerData::trigger);
    type.Field("icon", &TriggerData::icon);
    type.Field("name", &TriggerData::name);
}

ENGINE_DEFINE_TYPE(PlayerAbilityTriggerView, "DM") {
    type.Field("icon", &PlayerAbilityTriggerView::icon);
    type.Field("nameText", &PlayerAbilityTriggerView::nameText);
    type.Field("descriptionText", &PlayerAbilityTriggerView::descriptionText);
    type.Field("descriptionHoverText", &PlayerAbilityTriggerView::descriptionHoverText);
    type.Field("triggerData", &PlayerAbilityTriggerView::triggerData);
}

Task<> PlayerAbilityTriggerView::Refresh(Ref<AbilityData> ability, TooltipData tooltip, bool upgraded) {
    const TriggerData* data = nullptr;
    // The first entry with the tooltip's trigger wins; a later duplicate is not reached.
    for (const TriggerData& entry : triggerData) {
        if (entry.trigger == tooltip.trigger) {
            data = &entry;
            break;
        }
    }
    if (!data) {
        throw NotImplementedException("The trigger line '" + name() + "' has no look for trigger " +
                                      String(std::to_string(static_cast<int32_t>(tooltip.trigger))) + ".");
    }
    icon->sprite(data->icon);
    // Set both ways, because a pooled line may have had its icon hidden by an earlier use; a look
    // without a sprite hides the object.
    icon->gameObject()->SetActive(static_cast<bool>(data->icon));
    nameText->SetString(data->name);
    // Icon and name are in place by now; the description changes only once the text is built.
    Task<String> building = AbilityTextUtil::BuildTooltipString(ability, tooltip.GetText(upgraded), upgraded);
    String built = co_await building;
    descriptionText->text(built);
}

} // namespace DM
