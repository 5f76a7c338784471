/*
 * Copies an element's name and two sprites into the view, through a task that SetElement starts
 * and does not await.
 */
#include "game/dialogue/BeastElementView.h"

#include <utility>

namespace DM {

ENGINE_DEFINE_TYPE(BeastElementView, "DM") {
    type.Field("nameStringEvent", &BeastElementView::nameStringEvent);
    type.Field("icon", &BeastElementView::icon);
    type.Field("secondIcon", &BeastElementView::secondIcon);
}

void BeastElementView::SetElement(Engine::Ref<BeastElement> element) {
    Engine::FireAndForget(SetElementAsync(std::move(element)));
}

Engine::Task<> BeastElementView::SetElementAsync(Engine::Ref<BeastElement> element) {
    nameStringEvent->SetString(element->displayName);
    icon->sprite(element->icon);
    secondIcon->sprite(element->smallIcon);
    // Makes the body a coroutine, so an exception above lands in the task and not in SetElement's
    // caller.
    co_return;
}

} // namespace DM
