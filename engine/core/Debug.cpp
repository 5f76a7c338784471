/*
 * Turns each log call into a raise of Application::logMessageReceived and records debug lines in a
 * list. The public log methods differ only in the text and type they pass to Raise, which counts
 * the message, publishes its context while handlers run and contains what they throw. Drawn lines
 * take a separate path and raise nothing.
 */
#include "engine/core/Debug.h"

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

const Object* g_context = nullptr;
int g_messageCount = 0;
// True while a handler's failure is being reported; a further failure in that time is dropped,
// which ends the recursion.
bool g_reportingHandlerFailure = false;

// There are no native stack traces here; handlers get an empty, non-null text.
const String& NoStackTrace() {
    static const String empty{std::string()};
    return empty;
}

void Raise(const String& condition, LogType type, const Object* context) {
    ++g_messageCount;
    // Saved because a handler may itself log: the inner call then puts back the outer message's
    // context for the handlers still to run.
    const Object* previous = g_context;
    g_context = context;
    try {
        Application::logMessageReceived.Invoke(condition.IsNull() ? String("Null") : condition,
                                               NoStackTrace(), type);
    } catch (...) {
        // A failing log handler must not escape into the code that logged: it is
        // reported once as an exception message, never recursively.
        g_context = previous;
        if (g_reportingHandlerFailure) return;
        g_reportingHandlerFailure = true;
        try {
            // Passes through Raise again, so a message whose handler throws adds two to the count,
            // one for itself and one for the report.
            Raise(DescribeException(std::current_exception()), LogType::Exception, nullptr);
        } catch (...) {
        }
        g_reportingHandlerFailure = false;
        return;
    }
    g_context = previous;
}

} // namespace

void Debug::Log(const String& message, const Object* context) { Raise(message, LogType::Log, context); }

void Debug::LogWarning(const String& message, const Object* context) {
    Raise(message, LogType::Warning, context);
}

void Debug::LogError(const String& message, const Object* context) { Raise(message, LogType::Error, context); }

void Debug::LogException(const std::exception& exception, const Object* context) {
    Raise(DescribeException(exception), LogType::Exception, context);
}

void Debug::LogException(const std::exception_ptr& exception, const Object* context) {
    Raise(DescribeException(exception), LogType::Exception, context);
}

void Debug::Assert(bool condition, const String& message, const Object* context) {
    if (condition) return;
    Raise(String::IsNullOrEmpty(message) ? String("Assertion failed") : message, LogType::Assert, context);
}

const Object* Debug::currentContext() { return g_context; }
int Debug::messageCount() { return g_messageCount; }
// Clears the message count only; drawn lines have their own ClearDrawnLines.
void Debug::ResetCounters() { g_messageCount = 0; }

namespace {
std::vector<Debug::Line>& Lines() {
    static std::vector<Debug::Line> lines;
    return lines;
}
} // namespace

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    // A long run must not grow without bound: keep the most recent lines.
    constexpr std::size_t kMaxLines = 8192;
    auto& lines = Lines();
    // Dropping half in one go keeps the costly shift of the vector rare: the 8193rd line removes
    // the oldest 4096 and leaves 4097 with itself.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back(Line{start, end, color, duration});
}
const std::vector<Debug::Line>& Debug::drawnLines() { return Lines(); }
void Debug::ClearDrawnLines() { Lines().clear(); }

} // namespace Engine
