/*
 * Fills one pooled keyword explanation by handing the keyword's name and description to two
 * localized texts.
 */
#include "game/dialogue/PlayerAbilityKeywordView.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayerAbilityKeywordView, "DM") {
    type.Field("nameText", &PlayerAbilityKeywordView::nameText);
    type.Field("descriptionText", &PlayerAbilityKeywordView::descriptionText);
}

void PlayerAbilityKeywordView::SetData(const Engine::Ref<AbilityKeywordData>& keyword) {
    // Checked before either text is set, so a null keyword leaves the view as it was.
    if (!keyword) throw Engine::NullReferenceException("A keyword view was given no keyword.");
    nameText->SetString(keyword->displayName);
    descriptionText->SetString(keyword->description);
}

} // namespace DM
