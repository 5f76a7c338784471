/*
 * Fills one companion button and passes its click on. ShowCompanion stores the companion and
 * writes its texts, usable state and icon; the icon sprite arrives later through a load callback.
 * A click on the inner button reaches OnClick, which hands the stored companion to the single
 * onClick handler.
 */
#include "game/expedition/CompanionButtonView.h"

#include "engine/core/Exceptions.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/expedition/Companion.h"

namespace DM {

// onClick is not registered here; CompanionView assigns it at run time.
ENGINE_DEFINE_TYPE(CompanionButtonView, "DM") {
    type.Field("nameStringEvent", &CompanionButtonView::nameStringEvent);
    type.Field("abilityStringEvent", &CompanionButtonView::abilityStringEvent);
    type.Field("speechBubble", &CompanionButtonView::speechBubble);
    type.Field("icon", &CompanionButtonView::icon);
    type.Field("button", &CompanionButtonView::button);
    type.Field("companion", &CompanionButtonView::companion);
}

// OnDisable removes the same handler, so a button that is disabled and enabled again still handles
// a click once.
void CompanionButtonView::OnEnable() {
    if (button) button->onClicked += Engine::Action<>::Handler(this, &CompanionButtonView::OnClick);
}

void CompanionButtonView::OnDisable() {
    if (button) button->onClicked -= Engine::Action<>::Handler(this, &CompanionButtonView::OnClick);
}

void CompanionButtonView::ShowCompanion(Engine::Ref<Companion> c) {
    if (!c) throw Engine::ArgumentNullException("A companion button shows a companion.");
    companion = c;
    nameStringEvent->localizedString(c->displayName());
    abilityStringEvent->localizedString(c->abilityName());
    button->interactable(!c->wasUsed());
    const Engine::AssetReferenceT<Engine::Sprite>& reference = c->icon();
    if (reference.RuntimeKeyIsValid()) {
        // Hidden until the callback sets the new sprite, so the previous companion's icon does not
        // show under the new name.
        icon->enabled(false);
        // The callback holds the image rather than the view, and does nothing if the image is gone
        // by then.
        Engine::Ref<Engine::Image> image = icon;
        AssetManager::I()->Load<Engine::Sprite>(reference, LoadCallback<Engine::Sprite>([image](Engine::Ref<Engine::Sprite> loaded) {
                                                    if (!image) return;
                                                    image->sprite(loaded);
                                                    image->enabled(true);
                                                }),
                                                AssetGroup::RegionMap, "Companion icon " + c->name());
    }
    if (speechBubble) speechBubble->SetActive(false);
}

void CompanionButtonView::OnClick() {
    if (onClick) onClick(companion);
}

} // namespace DM
