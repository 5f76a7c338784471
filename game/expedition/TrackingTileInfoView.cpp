/*
 * Copies a map object's picture and texts into the panel and fades the canvas group to show or
 * hide them. Show and Hide differ only in the alpha they pass to FadeTo, and Hide leaves the
 * content in place so that it stays readable while it fades.
 */
#include "game/expedition/TrackingTileInfoView.h"

#include "engine/core/Exceptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "game/expedition/RegionObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingTileInfoView, "DM") {
    type.Field("sprite", &TrackingTileInfoView::sprite);
    type.Field("nameLabel", &TrackingTileInfoView::nameLabel);
    type.Field("descriptionLabel", &TrackingTileInfoView::descriptionLabel);
    type.Field("fadeDuration", &TrackingTileInfoView::fadeDuration);
    type.Field("canvasGroup", &TrackingTileInfoView::canvasGroup);
}

void TrackingTileInfoView::Show(const Engine::Ref<RegionObject>& obj) {
    if (!obj) throw Engine::ArgumentNullException("The tile info panel needs a map object to show.");
    const Engine::SpriteRenderer* shown = obj->visibleSprite.get();
    // An object with no visible sprite clears the image, or the picture of the object shown before
    // would remain.
    sprite->sprite(shown ? shown->sprite() : Engine::Ref<Engine::Sprite>());
    nameLabel->SetString(obj->displayName);
    descriptionLabel->SetString(obj->description);
    FadeTo(1.0f);
}

void TrackingTileInfoView::Hide() { FadeTo(0.0f); }

void TrackingTileInfoView::FadeTo(float alpha) {
    // Without this, a Hide soon after a Show would leave two tweens writing the same alpha.
    Engine::DOKill(canvasGroup);
    static_cast<void>(Engine::DOFade(canvasGroup, alpha, fadeDuration));
}

} // namespace DM
