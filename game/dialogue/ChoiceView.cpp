/*
 * Keeps the choice given to ShowChoice and hands that same shared object to the assigned handler
 * on a click.
 */
#include "game/dialogue/ChoiceView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/ui/Button.h"

namespace DM {

ENGINE_DEFINE_TYPE(ChoiceView, "DM") {
    type.Field("label", &ChoiceView::label);
    type.Field("button", &ChoiceView::button);
}

void ChoiceView::Awake() {
    // A Selectable of another kind fails the cast and gets no listener here.
    if (Engine::Ref<Engine::Button> clickable = button.As<Engine::Button>())
        clickable->onClick().AddListener(Engine::Delegate<void()>(this, &ChoiceView::OnClick));
}

void ChoiceView::ShowChoice(std::shared_ptr<Choice> value) {
    // Checked before anything changes, so a failed call leaves the earlier choice shown.
    if (!value) throw Engine::NullReferenceException("A choice view was given no choice to show.");
    choice = std::move(value);
    label->text(choice->text);
    button->interactable(choice->available);
}

void ChoiceView::OnClick() {
    if (onClick) onClick(choice);
}

} // namespace DM
