/*
 * Fills a string's placeholders from its arguments and hands the result, or the formatting
 * exception, back in a task that is already finished.
 */
#include "kelmo/localization/Localizer.h"

#include <exception>

namespace Kelmo {

Engine::Task<Engine::String> Localizer::GetString(const Engine::String& s, std::span<const Engine::FormatArg> args) {
    if (args.empty()) return Engine::FromResult(Engine::String(s));
    try {
        return Engine::FromResult(Engine::Format(s, args));
    } catch (...) {
        return Engine::FromException<Engine::String>(std::current_exception());
    }
}

} // namespace Kelmo
