/*
 * Stores a string and its arguments, then formats them into a text component. String setters go
 * through StringChanged, which raises the event before refreshing; SetArguments goes straight to
 * Refresh.
 */
#include "kelmo/localization/LocalizedText.h"

#include "engine/core/PropertyAttribute.h"
#include "kelmo/attributes/DisableInInspectorAttribute.h"
#include "kelmo/localization/Localizer.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(LocalizedText, "Kelmo") {
    type.Field("text", &LocalizedText::text);
    type.Field("baseString", &LocalizedText::baseString);
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(type.info(), "text",
                                                                      DisableInInspectorAttribute());
}

void LocalizedText::SetString(const Engine::String& s) {
    currentString_ = s;
    StringChanged(s);
}

void LocalizedText::SetString(const Engine::String& s, std::vector<Engine::FormatArg> args) {
    currentString_ = s;
    // Both values are stored before the event, so a listener that reads them back sees the new
    // pair.
    arguments = std::move(args);
    StringChanged(s);
}

void LocalizedText::SetArguments(std::vector<Engine::FormatArg> args) {
    arguments = std::move(args);
    Refresh();
}

void LocalizedText::StringChanged(const Engine::String& s) {
    onStringChanged.Invoke(s);
    Refresh();
}

void LocalizedText::Refresh() { Engine::FireAndForget(RefreshAsync()); }

Engine::Task<> LocalizedText::RefreshAsync() {
    // The fallback is stored, so localizedString() returns baseString after such a refresh.
    if (Engine::String::IsNullOrEmpty(currentString_)) currentString_ = baseString;
    // Local copies keep this refresh on one consistent set of values across the co_await, even if
    // the members change meanwhile.
    Engine::Ref<Engine::TMP_Text> target = text;
    Engine::String source = currentString_;
    std::vector<Engine::FormatArg> args = arguments;
    Engine::Task<Engine::String> formatting = Localizer::GetString(source, args);
    Engine::String formatted = co_await formatting;
    target->text(formatted);
}

} // namespace Kelmo
