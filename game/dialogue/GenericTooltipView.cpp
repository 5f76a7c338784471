/*
 * Fills and switches the tooltip panel. Show enables the canvas, then sets each text and passes
 * its visibility to SetParentActive; Hide touches the canvas alone. Both text references must be
 * set before Show, which uses them unchecked.
 */
#include "game/dialogue/GenericTooltipView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace DM {

ENGINE_DEFINE_TYPE(GenericTooltipView, "DM") {
    type.Field("titleText", &GenericTooltipView::titleText);
    type.Field("descriptionText", &GenericTooltipView::descriptionText);
    type.Field("canvas", &GenericTooltipView::canvas);
}

void GenericTooltipView::Show(const Engine::String& title, const Engine::String& description) {
    if (!canvas) throw Engine::NullReferenceException("The tooltip panel '" + name() + "' has no canvas to show.");
    canvas->enabled(true);

    const bool hasTitle = !Engine::String::IsNullOrEmpty(title);
    if (hasTitle) titleText->localizedString(title);
    SetParentActive(titleText, hasTitle);

    // Null and empty differ here: after "Sharp", an empty description overwrites it, while null
    // leaves "Sharp" in place. The parent is hidden in both cases.
    if (!description.IsNull()) descriptionText->localizedString(description);
    SetParentActive(descriptionText, !Engine::String::IsNullOrEmpty(description));
}

void GenericTooltipView::Hide() {
    if (!canvas) throw Engine::NullReferenceException("The tooltip panel '" + name() + "' has no canvas to hide.");
    canvas->enabled(false);
}

// A missing canvas counts as not visible here, whereas Show and Hide throw.
bool GenericTooltipView::isVisible() const {
    const Engine::Canvas* c = canvas.get();
    return c && c->enabled();
}

void GenericTooltipView::SetParentActive(const Engine::Ref<Kelmo::LocalizedText>& text, bool active) {
    Engine::Transform* parent = text->transform()->parent();
    // A text placed at the root has no frame of its own to switch.
    if (parent) parent->gameObject()->SetActive(active);
}

} // namespace DM
