#include "game/battle/avatar/HammerAbilityView.h"

#include "game/battle/ability/HammerAbility.h"
#include "game/core/ResourceView.h"

namespace DM {

ENGINE_DEFINE_TYPE(HammerAbilityView, "DM") {
    type.Field("inertiaView", &HammerAbilityView::inertiaView);
}

void HammerAbilityView::SetAbility(Engine::Ref<PlayerAbility> ability) {
    PlayerAbilityView::SetAbility(ability);
    if (Engine::Ref<HammerAbility> hammer = ability.As<HammerAbility>())
        inertiaView->SetResource(hammer->combo());
    else
        // Unbound rather than bound to nothing: a label cannot show a missing counter.
        inertiaView->ClearResource();
}

} // namespace DM
