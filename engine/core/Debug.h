#pragma once
// The engine log. Every message raises Application::logMessageReceived
// synchronously (condition, stack trace, type) before the call returns.
#include <exception>

#include "engine/core/String.h"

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
};

} // namespace Engine
