#pragma once
// ErrorController: listens to everything the engine logs and keeps the most
// recent records (at most maxLogRecords, oldest dropped first). The first
// error, failed assertion or exception of the run (one known benign message
// excepted) starts the error report: every later message is ignored, the
// error menu (loaded from Awake on) is made and shown the message, its stack
// trace, the recent log (newest first) and a summary of the machine. Warnings
// and plain messages are recorded and raise nothing.
//
// The report path survives its own failures: each step that can fail records
// a warning and goes on with a fixed replacement text.
#include <cstdint>
#include <deque>

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/errors/AssetReferenceErrorMenu.h"

namespace Kelmo {

class ErrorController : public Engine::MonoBehaviour {
    ENGINE_TYPE(ErrorController, Engine::MonoBehaviour)
public:
    // The one known message that never raises the report: it begins with the
    // first text and contains the second.
    static constexpr const char* BenignMessageStart = "Layout rebuild";
    static constexpr const char* BenignMessageInner = "was skipped while its canvas was inactive";
    // Joins the records of the log text and the parts of the system text.
    static constexpr const char* Separator = "\n";

    static inline int32_t maxLogRecords = 400;

    ErrorController() = default;

    // Serialized: the error menu prefab.
    AssetReferenceErrorMenu errorMenu;
    // The prefab's load, started in Awake.
    Engine::Task<Engine::Ref<ErrorDisplayController>> errorMenuLoad;
    bool errorShown = false;
    bool recordLogs = true;
    std::deque<Engine::String> logRecords;

    // The handler of Application::logMessageReceived; fire-and-forget.
    void Log(Engine::String condition, Engine::String stackTrace, Engine::LogType type);
    // Logs a warning and records it, whatever recordLogs says.
    void LogAndRecordWarning(const Engine::String& message);

    // One record: "[<type>] <message>".
    static Engine::String FormatRecord(Engine::LogType type, const Engine::String& condition);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> AwakeAsync();
    Engine::Task<> LogAsync(Engine::String condition, Engine::String stackTrace, Engine::LogType type);
    void AppendRecord(Engine::String record);
    Engine::String BuildLogText() const;
    static Engine::String BuildSystemText();
    // The failure's text after a fixed lead, recorded as a warning; returned.
    Engine::String RecordFailure(const char* lead, const std::exception_ptr& failure);
};

} // namespace Kelmo
