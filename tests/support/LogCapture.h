#pragma once
// Records every engine log message raised while it lives: subscribes to
// Application::logMessageReceived on construction, unsubscribes on destruction.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/String.h"

namespace Engine {
class Object;
}

namespace Testing {

struct LogEntry {
    Engine::LogType type;
    Engine::String condition;
    Engine::String stackTrace;
    const Engine::Object* context;  // identity only; may be dangling later
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return *entries_; }
    int size() const { return static_cast<int>(entries_->size()); }
    bool empty() const { return entries_->empty(); }
    void Clear() { entries_->clear(); }

    int Count(Engine::LogType type) const;
    // Errors, asserts and exceptions together (what stops the game's error report).
    int ErrorCount() const;
    // Entries whose condition contains `text` (any type, or one type).
    int CountContaining(std::string_view text) const;
    int CountContaining(Engine::LogType type, std::string_view text) const;
    bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
    // The first entry containing `text`, or null.
    const LogEntry* Find(std::string_view text) const;
    // Conditions in order, for readable assertions.
    std::vector<std::string> Conditions() const;
    std::vector<std::string> Conditions(Engine::LogType type) const;

private:
    void OnMessage(Engine::String condition, Engine::String stackTrace, Engine::LogType type);

    std::shared_ptr<std::vector<LogEntry>> entries_ = std::make_shared<std::vector<LogEntry>>();
};

} // namespace Testing
