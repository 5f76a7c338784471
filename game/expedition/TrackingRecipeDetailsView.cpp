/*
 * Fills one panel from either kind of recipe. Both SetData overloads empty the picture view of the
 * other kind, fill their own and end in ShowTexts, which also switches the background on; Clear
 * empties both pictures and the texts and switches it off.
 */
#include "game/expedition/TrackingRecipeDetailsView.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingRecipeDetailsView, "DM") {
    type.Field("nameText", &TrackingRecipeDetailsView::nameText);
    type.Field("descriptionText", &TrackingRecipeDetailsView::descriptionText);
    type.Field("flavorText", &TrackingRecipeDetailsView::flavorText);
    type.Field("consumableView", &TrackingRecipeDetailsView::consumableView);
    type.Field("essenceView", &TrackingRecipeDetailsView::essenceView);
    type.Field("iconBg", &TrackingRecipeDetailsView::iconBg);
}

void TrackingRecipeDetailsView::SetData(const Engine::Ref<EssenceData>& essence) {
    // The check comes before the first change, so a call without an essence leaves the panel as it
    // was.
    if (!essence) throw Engine::ArgumentNullException("The recipe details were given no essence.");
    consumableView->SetConsumable({});
    essenceView->SetEssence(essence);
    ShowTexts(essence->displayName, essence->description, essence->flavorText);
}

void TrackingRecipeDetailsView::SetData(const Engine::Ref<ConsumableData>& consumable) {
    if (!consumable) throw Engine::ArgumentNullException("The recipe details were given no consumable.");
    // Both picture views share the panel, so an essence shown before must be emptied or it would
    // stay beside the consumable.
    essenceView->SetEssence({});
    consumableView->SetConsumable(consumable);
    // The description line shows effectDescription here, where an essence shows its description.
    ShowTexts(consumable->displayName, consumable->effectDescription, consumable->flavorText);
}

void TrackingRecipeDetailsView::Clear() {
    consumableView->SetConsumable({});
    essenceView->SetEssence({});
    nameText->SetString("");
    descriptionText->SetString("");
    flavorText->SetString("");
    if (Engine::Behaviour* bg = iconBg.get()) bg->enabled(false);
}

void TrackingRecipeDetailsView::ShowTexts(const Engine::String& name, const Engine::String& description,
                                          const Engine::String& flavor) {
    nameText->SetString(name);
    descriptionText->SetString(description);
    flavorText->SetString(flavor);
    if (Engine::Behaviour* bg = iconBg.get()) bg->enabled(true);
}

} // namespace DM
