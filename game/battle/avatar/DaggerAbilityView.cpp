/*
 * Extends the ability button with a dagger counter, shown only for a DaggerAbility whose baseCount
 * is above 0.
 */
#include "game/battle/avatar/DaggerAbilityView.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/core/ResourceView.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerAbilityView, "DM") {
    type.Field("countObject", &DaggerAbilityView::countObject);
    type.Field("countView", &DaggerAbilityView::countView);
}

void DaggerAbilityView::SetAbility(Engine::Ref<PlayerAbility> ability) {
    PlayerAbilityView::SetAbility(ability);
    Engine::Ref<DaggerAbility> dagger = ability.As<DaggerAbility>();
    if (!dagger) {
        // Set explicitly because an earlier ability on this button may have left the counter
        // showing.
        countObject->SetActive(false);
        return;
    }
    countObject->SetActive(dagger->baseCount > 0);
    // With a baseCount of 0 the view is not rebound, as its object is hidden.
    if (dagger->baseCount >= 1) countView->SetResource(dagger->count());
}

} // namespace DM
