/*
 * Turns a beast modifier into one line of text. SetModifier starts an update without awaiting it;
 * the update picks a format by the modifier's kind, gets the condition's string, has the localizer
 * combine the two and puts the result in the text field. DisplayUnknown bypasses all this and
 * shows the placeholder string.
 */
#include "game/dialogue/BeastModifierView.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/text/Number.h"
#include "kelmo/localization/Localizer.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastModifierView, "DM") {
    type.Field("textStringEvent", &BeastModifierView::textStringEvent);
    type.Field("unknownString", &BeastModifierView::unknownString);
    type.Field("firstKindString", &BeastModifierView::firstKindString);
    type.Field("secondKindString", &BeastModifierView::secondKindString);
    type.Field("angerString", &BeastModifierView::angerString);
    type.Field("scarString", &BeastModifierView::scarString);
    type.Field("slowString", &BeastModifierView::slowString);
    type.Field("stunString", &BeastModifierView::stunString);
    type.Field("weakString", &BeastModifierView::weakString);
}

void BeastModifierView::DisplayUnknown() { textStringEvent->SetString(unknownString); }

// Not a coroutine: it returns tasks that are already complete, so awaiting one does not wait for
// other work.
Engine::Task<Engine::String> BeastModifierView::GetConditionString(BeastConditionType condition) {
    switch (condition) {
    case BeastConditionType::Anger: return Engine::FromResult(angerString);
    case BeastConditionType::Scar: return Engine::FromResult(scarString);
    case BeastConditionType::Slow: return Engine::FromResult(slowString);
    case BeastConditionType::Stun: return Engine::FromResult(stunString);
    case BeastConditionType::Weak: return Engine::FromResult(weakString);
    default: return Engine::FromResult(Engine::String());
    }
}

void BeastModifierView::SetModifier(std::shared_ptr<BeastModifier> value) {
    Engine::FireAndForget(SetModifierAsync(std::move(value)));
}

Engine::Task<> BeastModifierView::SetModifierAsync(std::shared_ptr<BeastModifier> value) {
    // Stored before the checks below, so the field follows the last call even when the text does
    // not. Passing null clears it and leaves the old text on display.
    modifier = value;
    if (!value) co_return;

    Engine::String format;
    switch (value->type) {
    case BeastModifier::Type::Strength: format = firstKindString; break;
    case BeastModifier::Type::Weakness: format = secondKindString; break;
    default:
        // Thrown before the text field is touched, which is why the line keeps its earlier text.
        throw Engine::NotImplementedException("A beast modifier of kind " +
                                              Engine::ToString(static_cast<int32_t>(value->type)) +
                                              " has no text.");
    }
    Engine::Task<Engine::String> conditionLookup = GetConditionString(value->condition);
    Engine::String condition = co_await conditionLookup;
    // The condition is the only argument, so it fills {0} in either format.
    std::vector<Engine::FormatArg> args{Engine::FormatArg(condition)};
    Engine::Task<Engine::String> localizing = Kelmo::Localizer::GetString(format, args);
    Engine::String text = co_await localizing;
    // This text has already been through the localizer, so it is set by a different call from the
    // one DisplayUnknown uses for its string.
    textStringEvent->localizedString(text);
}

} // namespace DM
