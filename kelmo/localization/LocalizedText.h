#pragma once
// LocalizedText: sits beside a text component and shows the string last set
// by code, or the designer's baseString while none is set, filled with its
// arguments through Localizer::GetString.
//
// Setting a string raises onStringChanged with the string as given (an empty
// one stays empty), before the text is written; the text component holds the
// new text when the setter returns, since the localizer finishes at once.
// SetArguments refreshes without raising the event. A refresh that fails (a
// bad format, no text component) is logged as an unhandled error and leaves
// the text as it was; the string and arguments are already updated.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/text/Format.h"
#include "engine/textmesh/TMP_Text.h"

namespace Kelmo {

using StringChangedDelegate = Engine::Delegate<void(Engine::String)>;

class LocalizedText : public Engine::MonoBehaviour {
    ENGINE_TYPE(LocalizedText, Engine::MonoBehaviour)
public:
    LocalizedText() = default;

    // Raised by the string setters (not serialized).
    Engine::Action<Engine::String> onStringChanged;
    // Serialized (read-only in the inspector): the text a refresh writes.
    Engine::Ref<Engine::TMP_Text> text;
    // Serialized: the designer's string, shown whenever no string is set.
    Engine::String baseString;
    // The format arguments; none at start.
    std::vector<Engine::FormatArg> arguments;

    const Engine::String& localizedString() const noexcept { return currentString_; }
    void localizedString(const Engine::String& value) { SetString(value); }

    // Keeps the arguments as they are.
    void SetString(const Engine::String& s);
    // Replaces the arguments.
    void SetString(const Engine::String& s, std::vector<Engine::FormatArg> args);
    template <class A0, class... Args>
    void SetString(const Engine::String& s, const A0& arg0, const Args&... args) {
        SetString(s, std::vector<Engine::FormatArg>{Engine::FormatArg(arg0), Engine::FormatArg(args)...});
    }

    void SetArguments(std::vector<Engine::FormatArg> args);
    template <class... Args>
    void SetArguments(const Args&... args) {
        SetArguments(std::vector<Engine::FormatArg>{Engine::FormatArg(args)...});
    }

    // Fire-and-forget: writes the formatted current string into `text`.
    void Refresh();

    // Editor validation hook; nothing to check.
    void OnValidate() {}

private:
    void StringChanged(const Engine::String& s);
    Engine::Task<> RefreshAsync();

    Engine::String currentString_{std::string()};
};

} // namespace Kelmo
