#pragma once
// LogEntry: one message the in-game log collected, with whether its stack
// trace is shown.
#include "engine/core/Debug.h"
#include "engine/core/String.h"

namespace DM {

class LogEntry {
public:
    LogEntry() = default;
    LogEntry(Engine::String message, Engine::String stackTrace, Engine::LogType type);

    Engine::String message;
    Engine::String stackTrace;
    Engine::LogType type = Engine::LogType::Error;
    bool expanded = false;
};

} // namespace DM
