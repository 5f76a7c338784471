/*
 * Turns a list of choices into a wait for one click. The spawned views report to OnChoiceClicked,
 * which sets chosenChoice, and the suspended ResolveChoices watches that field to know when to
 * finish. The field must be cleared before the wait, or an earlier answer would end it at once.
 */
#include "game/dialogue/ChoiceViewController.h"

#include <utility>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/dialogue/ChoiceView.h"

namespace DM {

ENGINE_DEFINE_TYPE(ChoiceViewController, "DM") {
    type.Field("titleText", &ChoiceViewController::titleText);
    type.Field("choicePool", &ChoiceViewController::choicePool);
}

Engine::Task<> ChoiceViewController::ResolveChoices(Engine::String title,
                                                    std::vector<std::shared_ptr<Choice>> choices) {
    chosenChoice.reset();
    gameObject()->SetActive(true);
    titleText->text(title);
    // Without this the buttons of the previous call would stand beside the new ones.
    choicePool->DespawnAll();
    for (const std::shared_ptr<Choice>& choice : choices) {
        Engine::Ref<ChoiceView> view = choicePool->Spawn<ChoiceView>();
        if (!view) throw Engine::NullReferenceException("The choice pool handed out no ChoiceView.");
        view->ShowChoice(choice);
        // Assigned, so a view reused from the pool keeps no handler of an earlier use.
        view->onClick = ChoiceView::ClickHandler(this, &ChoiceViewController::OnChoiceClicked);
    }

    Engine::WaitUntil chosen([this] { return chosenChoice != nullptr; });
    co_await chosen;
    gameObject()->SetActive(false);
}

void ChoiceViewController::OnChoiceClicked(std::shared_ptr<Choice> choice) {
    if (!choice) return;  // a view that never showed a choice
    // Recorded before the callback runs, so the callback can already read chosenChoice.
    chosenChoice = choice;
    if (choice->onChosen) choice->onChosen();
}

} // namespace DM
