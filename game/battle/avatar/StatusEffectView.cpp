/*
 * Shows one status as an icon with its value and supplies the tooltip texts. SetStatusEffect binds
 * the status, and the tooltip methods return empty strings until that has happened.
 */
#include "game/battle/avatar/StatusEffectView.h"

#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusEffectView, "DM") {
    type.Field("iconImage", &StatusEffectView::iconImage);
    type.Field("valueView", &StatusEffectView::valueView);
}

void StatusEffectView::SetStatusEffect(Engine::Ref<StatusEffect> effect) {
    if (!effect) throw Engine::ArgumentNullException("StatusEffectView.SetStatusEffect needs a status effect.");
    statusEffect_ = std::move(effect);
    if (iconImage) iconImage->sprite(statusEffect_->icon);
    // The view receives the status's own Resource and not a copied number, so it shares the object
    // that the turn-start tick lowers.
    if (valueView) valueView->SetResource(statusEffect_->value());
}

Engine::String StatusEffectView::GetTooltipTitleString() {
    return statusEffect_ ? statusEffect_->displayName : Engine::String(std::string());
}

Engine::String StatusEffectView::GetTooltipDescriptionString() {
    if (!statusEffect_) return Engine::String(std::string());
    // The text is built on each request, so a status that has dropped from 3 to 2 is described
    // with 2.
    return Engine::Format(statusEffect_->description, statusEffect_->GetTooltipVariables()->value);
}

} // namespace DM
