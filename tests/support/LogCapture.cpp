/*
 * Turns log messages into entries of one shared vector, which the queries scan from the oldest on.
 * Subscribing and unsubscribing each build a new handler, so removal relies on the vector's
 * address, given to Bind both times, to match them. Text searches are case-sensitive and read the
 * condition alone, not the stack trace.
 */
#include "support/LogCapture.h"

namespace Testing {

using Engine::Application;
using Engine::LogType;
using Engine::String;

namespace {

using Handler = Engine::Action<String, String, LogType>::Handler;

Handler MakeHandler(const std::shared_ptr<std::vector<LogEntry>>& entries) {
    // Held weakly, so a handler copy that outlives the capture doesn't keep the entries alive:
    // lock() then gives null and the message is dropped.
    std::weak_ptr<std::vector<LogEntry>> weak = entries;
    return Handler::Bind(entries.get(), [weak](String condition, String stackTrace, LogType type) {
        if (auto list = weak.lock())
            list->push_back(LogEntry{type, std::move(condition), std::move(stackTrace),
                                     Engine::Debug::currentContext()});
    });
}

} // namespace

LogCapture::LogCapture() { Application::logMessageReceived += MakeHandler(entries_); }

LogCapture::~LogCapture() { Application::logMessageReceived -= MakeHandler(entries_); }

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : *entries_) n += e.type == type ? 1 : 0;
    return n;
}

int LogCapture::ErrorCount() const {
    // An entry has one type, so the sum counts none twice.
    return Count(LogType::Error) + Count(LogType::Assert) + Count(LogType::Exception);
}

int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (const auto& e : *entries_) n += e.condition.view().find(text) != std::string_view::npos ? 1 : 0;
    return n;
}

int LogCapture::CountContaining(LogType type, std::string_view text) const {
    int n = 0;
    for (const auto& e : *entries_)
        n += (e.type == type && e.condition.view().find(text) != std::string_view::npos) ? 1 : 0;
    return n;
}

// The pointer goes into the vector: a later message may reallocate it and Clear() empties it, so
// use the result first. Empty text matches the first entry.
const LogEntry* LogCapture::Find(std::string_view text) const {
    for (const auto& e : *entries_)
        if (e.condition.view().find(text) != std::string_view::npos) return &e;
    return nullptr;
}

std::vector<std::string> LogCapture::Conditions() const {
    std::vector<std::string> out;
    for (const auto& e : *entries_) out.push_back(e.condition.str());
    return out;
}

std::vector<std::string> LogCapture::Conditions(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : *entries_)
        if (e.type == type) out.push_back(e.condition.str());
    return out;
}

} // namespace Testing
