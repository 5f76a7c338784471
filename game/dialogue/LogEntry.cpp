/*
 * Builds an entry by moving both strings in; it starts out collapsed.
 */
#include "game/dialogue/LogEntry.h"

#include <utility>

namespace DM {

LogEntry::LogEntry(Engine::String message_, Engine::String stackTrace_, Engine::LogType type_)
    : message(std::move(message_)), stackTrace(std::move(stackTrace_)), type(type_) {}

} // namespace DM
