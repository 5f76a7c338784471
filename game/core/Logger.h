#pragma once
// Logger: the game's categorised log. Each call builds one line (the message,
// then the category in brackets: "message [Fight]") and hands it to the engine
// log at the call's level with its context object, in exactly one engine call.
// Nothing is filtered out. The line is built in one buffer shared by every
// call, so the logger is for the main thread only.
#include "engine/core/String.h"
#include "game/core/LogFilter.h"

namespace Engine {
class Object;
}

namespace DM {

class Logger {
public:
    Logger() = delete;

    static void Log(const Engine::String& message, LogFilter filter, const Engine::Object* context = nullptr);
    static void LogWarning(const Engine::String& message, LogFilter filter, const Engine::Object* context = nullptr);
    static void LogError(const Engine::String& message, LogFilter filter, const Engine::Object* context = nullptr);

    // The text of one log line. A null message counts as empty.
    static Engine::String BuildLogString(const Engine::String& message, LogFilter filter);
};

} // namespace DM
