/*
 * Fills one companion's line with its name and tracking ability description, each handed to a
 * localized text.
 */
#include "game/homebase/CompanionDetailsView.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(CompanionDetailsView, "DM") {
    type.Field("nameText", &CompanionDetailsView::nameText);
    type.Field("descriptionText", &CompanionDetailsView::descriptionText);
}

void CompanionDetailsView::Refresh(const Engine::Ref<CompanionData>& companion) {
    // Checked before either text is touched, so a failed call leaves the line's old texts.
    if (!companion) throw Engine::NullReferenceException("The companion line '" + name() + "' was given no companion.");
    nameText->SetString(companion->displayName);
    descriptionText->SetString(companion->trackingAbilityDescription);
}

} // namespace DM
