/*
 * Fills the tooltip from an essence's data and switches its object on or off. Given no essence,
 * Show changes nothing, so a tooltip already on screen stays as it is.
 */
#include "game/battle/avatar/EssenceTooltipView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/battle/avatar/Essence.h"
#include "game/data/EssenceData.h"

namespace DM {

ENGINE_DEFINE_TYPE(EssenceTooltipView, "DM") {
    type.Field("nameStringEvent", &EssenceTooltipView::nameStringEvent);
    type.Field("descriptionStringEvent", &EssenceTooltipView::descriptionStringEvent);
}

void EssenceTooltipView::Show(Engine::Ref<Essence> essence) {
    if (!essence) return;
    // Checked before activation, so missing data does not leave an unfilled tooltip on screen.
    if (!essence->data) throw Engine::NullReferenceException(essence->name() + ": the essence has no data.");
    gameObject()->SetActive(true);
    // Either text may be unset; the other is still filled.
    if (nameStringEvent) nameStringEvent->SetString(essence->data->displayName);
    if (descriptionStringEvent) descriptionStringEvent->SetString(essence->data->description);
}

void EssenceTooltipView::Hide() { gameObject()->SetActive(false); }

} // namespace DM
