/*
 * Carries out both operations on the tooltip's own game object: Show activates it and writes the
 * two labels, and Hide deactivates it without clearing them.
 */
#include "game/homebase/ArmorItemTooltipView.h"

#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorItemTooltipView, "DM") {
    type.Field("nameText", &ArmorItemTooltipView::nameText);
    type.Field("descriptionText", &ArmorItemTooltipView::descriptionText);
}

void ArmorItemTooltipView::Show(const Engine::String& itemName, const Engine::String& description) {
    gameObject()->SetActive(true);
    nameText->SetString(itemName);
    descriptionText->SetString(description);
}

void ArmorItemTooltipView::Hide() { gameObject()->SetActive(false); }

} // namespace DM
