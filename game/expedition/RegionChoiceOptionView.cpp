/*
 * Shows one prompt option on a button and reports a click together with that option. ShowOption is
 * a coroutine that localises the text arguments one after the other and then looks up the label
 * with them. The option is stored before the first lookup, so a click while the texts are still
 * pending already carries it.
 */
#include "game/expedition/RegionChoiceOptionView.h"

#include <vector>

#include "engine/core/Exceptions.h"
#include "kelmo/localization/Localizer.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionChoiceOptionView, "DM") {
    type.Field("label", &RegionChoiceOptionView::label);
    type.Field("button", &RegionChoiceOptionView::button);
}

Engine::Task<> RegionChoiceOptionView::ShowOption(std::shared_ptr<RegionChoice::Option> shown) {
    if (!shown) throw Engine::ArgumentNullException("ShowOption needs an option.");
    option = shown;
    // Text arguments are keys of their own: the option keeps their shown texts.
    for (std::size_t i = 0; i < shown->args.size(); ++i) {
        // Numbers, other values and null strings are no keys; they reach the label unchanged.
        if (!shown->args[i].isText()) continue;
        Engine::String key = shown->args[i].text();
        Engine::Task<Engine::String> lookup = Kelmo::Localizer::GetString(key, std::vector<Engine::FormatArg>{});
        Engine::String localized = co_await lookup;
        shown->args[i] = RegionChoice::Arg(localized);
    }
    // Collected only after the loop, so that the label is formatted with the localised texts.
    std::vector<Engine::FormatArg> values;
    values.reserve(shown->args.size());
    for (const RegionChoice::Arg& arg : shown->args) values.push_back(arg.value());
    Engine::Task<Engine::String> labelLookup = Kelmo::Localizer::GetString(shown->text, values);
    Engine::String text = co_await labelLookup;
    label->text(text);
}

void RegionChoiceOptionView::OnConfirm() { onClick.Invoke(option); }

Engine::Delegate<void()> RegionChoiceOptionView::ConfirmHandler() {
    // The view is held weakly: the button is part of its own tree.
    Engine::Ref<RegionChoiceOptionView> self(this);
    // Each += and -= builds a new delegate; both are bound to this view as their target.
    return Engine::Delegate<void()>::Bind(this, [self] {
        if (self) self->OnConfirm();
    });
}

void RegionChoiceOptionView::OnEnable() {
    if (button) button->onClicked += ConfirmHandler();
}

void RegionChoiceOptionView::OnDisable() {
    if (Kelmo::ToggleButton* b = button.unchecked()) b->onClicked -= ConfirmHandler();
}

} // namespace DM
