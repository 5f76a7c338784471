/*
 * Turns a message and its category into one line and passes it to the engine log. The three log
 * methods differ only in the engine call they make; all get their line from BuildLogString, which
 * uses ToString for the category.
 */
#include "game/core/Logger.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/text/Number.h"

namespace DM {

Engine::String ToString(LogFilter filter) {
    switch (filter) {
    case LogFilter::Fight: return "Fight";
    case LogFilter::UI: return "UI";
    case LogFilter::Animation: return "Animation";
    case LogFilter::Scene: return "Scene";
    }
    // Reached by numbers cast to the enum: 2 gives "2", so the line ends in " [2]".
    return Engine::ToString(static_cast<int32_t>(filter));
}

namespace {

// Reused by every line: a line costs its final string and nothing else.
std::string& SharedBuilder() {
    // Lives as long as the program, so later lines can reuse the memory it has grown to.
    static std::string builder;
    return builder;
}

constexpr const char* kSeparator = " [";
constexpr const char* kClosing = "]";

} // namespace

Engine::String Logger::BuildLogString(const Engine::String& message, LogFilter filter) {
    std::string& builder = SharedBuilder();
    // Without this the new line would follow on from the previous one.
    builder.clear();
    builder.append(message.view());
    builder.append(kSeparator);
    builder.append(ToString(filter).view());
    builder.append(kClosing);
    return Engine::String(builder);
}

void Logger::Log(const Engine::String& message, LogFilter filter, const Engine::Object* context) {
    Engine::Debug::Log(BuildLogString(message, filter), context);
}

void Logger::LogWarning(const Engine::String& message, LogFilter filter, const Engine::Object* context) {
    Engine::Debug::LogWarning(BuildLogString(message, filter), context);
}

void Logger::LogError(const Engine::String& message, LogFilter filter, const Engine::Object* context) {
    Engine::Debug::LogError(BuildLogString(message, filter), context);
}

} // namespace DM
