#pragma once
// The engine log. Every message raises Application::logMessageReceived
// synchronously (condition, stack trace, type) before the call returns.
#include <exception>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/String.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Object;

// Values as the engine numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Debug {
public:
    static void Log(const String& message, const Object* context = nullptr);
    static void LogWarning(const String& message, const Object* context = nullptr);
    static void LogError(const String& message, const Object* context = nullptr);
    // Condition text is "TypeName: message" (see DescribeException).
    static void LogException(const std::exception& exception, const Object* context = nullptr);
    static void LogException(const std::exception_ptr& exception, const Object* context = nullptr);
    // Logs an Assert entry ("Assertion failed" plus the message) when the condition is false.
    static void Assert(bool condition, const String& message = {}, const Object* context = nullptr);

    // The context object of the message being raised now (null outside a raise
    // or when none was given). Kept for identity only: handlers may record it.
    static const Object* currentContext();
    // Messages logged since start-up or the last ResetCounters (tests).
    static int messageCount();
    static void ResetCounters();

    // Debug lines have no output device: each call is recorded for tests (the
    // most recent few thousand are kept).
    struct Line {
        Vector3 start;
        Vector3 end;
        Color color;
        float duration;
    };
    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white(), float duration = 0.0f);
    static const std::vector<Line>& drawnLines();
    static void ClearDrawnLines();
};

} // namespace Engine
