#pragma once
// Localizer: the one point every shown string passes through. There is no
// translation table: the string is only filled from its arguments. The task is
// finished when the call returns; a formatting failure (a malformed item, an
// index beyond the arguments, a null string with arguments) faults it instead
// of throwing.
//
//     Engine::Task<Engine::String> label = Localizer::GetString("{0} of {1}", done, total);
#include <span>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "engine/text/Format.h"

namespace Kelmo {

class Localizer {
public:
    Localizer() = delete;

    // Without arguments the string comes back as it is, braces included.
    static Engine::Task<Engine::String> GetString(const Engine::String& s, std::span<const Engine::FormatArg> args);
    static Engine::Task<Engine::String> GetString(const Engine::String& s, const std::vector<Engine::FormatArg>& args) {
        return GetString(s, std::span<const Engine::FormatArg>(args));
    }
    template <class... Args>
    static Engine::Task<Engine::String> GetString(const Engine::String& s, const Args&... args) {
        const Engine::FormatArg boxed[] = {Engine::FormatArg(), Engine::FormatArg(args)...};
        return GetString(s, std::span<const Engine::FormatArg>(boxed + 1, sizeof...(Args)));
    }
};

} // namespace Kelmo
