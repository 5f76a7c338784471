/*
 * Rebuilds the prompt's panel for each question and passes its clicks on. ShowChoice sets the
 * header, gives the old option views back to the pool and spawns one per option. A click then
 * travels from the option view's onClick through OnOptionClick to the panel's own onOptionClick.
 */
#include "game/expedition/RegionChoiceView.h"

#include "engine/core/Exceptions.h"
#include "game/expedition/RegionChoiceOptionView.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionChoiceView, "DM") {
    type.Field("headerFieldStringEvent", &RegionChoiceView::headerFieldStringEvent);
    type.Field("optionPool", &RegionChoiceView::optionPool);
}

void RegionChoiceView::ShowChoice(const std::shared_ptr<RegionChoice>& choice) {
    if (!choice) throw Engine::ArgumentNullException("ShowChoice needs a choice.");
    headerFieldStringEvent->localizedString(choice->header);
    optionPool->DespawnAll();
    Engine::Ref<RegionChoiceView> self(this);
    for (const std::shared_ptr<RegionChoice::Option>& option : choice->options) {
        Engine::Ref<RegionChoiceOptionView> optionView = optionPool->Spawn<RegionChoiceOptionView>();
        if (!optionView)
            throw Engine::NullReferenceException("The option pool of the region prompt gave no RegionChoiceOptionView.");
        // The task is not awaited, so the loop goes on to the next option and the handler below is
        // set even while this label is still being localised.
        Engine::Discard(optionView->ShowOption(option));
        // Setting replaces the handler a pooled view had for an earlier question.
        optionView->onClick.Clear();
        optionView->onClick += Engine::Delegate<void(std::shared_ptr<RegionChoice::Option>)>::Bind(
            this, [self](std::shared_ptr<RegionChoice::Option> clicked) {
                if (self) self->OnOptionClick(std::move(clicked));
            });
    }
}

void RegionChoiceView::OnOptionClick(std::shared_ptr<RegionChoice::Option> option) { onOptionClick.Invoke(option); }

} // namespace DM
