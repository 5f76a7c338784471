/*
 * Turns the engine's log stream into a single on-screen report. AwakeAsync starts loading the menu
 * and only then subscribes Log, since LogAsync awaits errorMenuLoad as soon as a serious message
 * arrives. LogAsync records each message and, for the first serious one, sets errorShown, waits
 * for the menu and fills it. Failures in switching input, loading the menu or gathering text go
 * through RecordFailure, whose warnings join logRecords. Nothing here clears errorShown, so a
 * controller makes one attempt.
 */
#include "kelmo/errors/ErrorController.h"

#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/text/Format.h"
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(ErrorController, "Kelmo") { type.Field("errorMenu", &ErrorController::errorMenu); }

namespace {

using LogHandler = Engine::Delegate<void(Engine::String, Engine::String, Engine::LogType)>;

constexpr const char* kRecordFormat = "[{0}] {1}";
constexpr const char* kNoMessage = "(no message)";
constexpr const char* kNoMenuReference =
    "ErrorController: no error menu is referenced; errors will not be reported on screen.";
constexpr const char* kRecordingFailed = "ErrorController: recording the log failed and has stopped: ";
constexpr const char* kRecordingFailedRecord = "Log recording stopped: ";
constexpr const char* kBenignIgnored = "ErrorController: a known harmless message was logged and is ignored.";
constexpr const char* kReporting = "ErrorController: showing the error report for: ";
// Matches what FormatRecord writes for a warning, so the controller's own warnings read like the
// others in the log.
constexpr const char* kWarningRecordPrefix = "[Warning] ";
constexpr const char* kDisableFailed = "ErrorController: input could not be disabled: ";
constexpr const char* kMenuLoadFailed = "ErrorController: the error menu could not be loaded: ";
constexpr const char* kMenuMissing = "ErrorController: the error menu prefab is missing.";
constexpr const char* kEnableFailed = "ErrorController: input could not be enabled again: ";
constexpr const char* kMenuNotMade = "ErrorController: the error menu could not be created.";
constexpr const char* kLogTextFailed = "ErrorController: the recent log could not be gathered: ";
constexpr const char* kSystemTextFailed = "ErrorController: the system summary could not be gathered: ";
constexpr const char* kSystemLabel = "Operating system: ";
constexpr const char* kGraphicsFormat = "Graphics: {0} (id {1}, {2} MB)";
constexpr const char* kDeviceFormat = "Device: {0} ({1})";

const char* TypeName(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Error: return "Error";
        case Engine::LogType::Assert: return "Assert";
        case Engine::LogType::Warning: return "Warning";
        case Engine::LogType::Log: return "Log";
        case Engine::LogType::Exception: return "Exception";
    }
    return "Unknown";
}

// Both parts must match, and the first only at the very start: "Layout rebuild of A was skipped
// while its canvas was inactive" passes, the same text after "Note: " does not.
bool IsBenign(const Engine::String& condition) {
    if (condition.IsNull()) return false;
    const std::string& text = condition.str();
    return text.starts_with(ErrorController::BenignMessageStart) &&
           text.find(ErrorController::BenignMessageInner) != std::string::npos;
}

} // namespace

Engine::String ErrorController::FormatRecord(Engine::LogType type, const Engine::String& condition) {
    return Engine::Format(kRecordFormat, TypeName(type), condition.IsNull() ? Engine::String(kNoMessage) : condition);
}

void ErrorController::Awake() { Engine::FireAndForget(AwakeAsync()); }

Engine::Task<> ErrorController::AwakeAsync() {
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
    if (!errorMenu.RuntimeKeyIsValid()) {
        // Without a menu the controller never listens, so no report can appear.
        Engine::Debug::LogWarning(kNoMenuReference, this);
        throw Engine::InvalidOperationException("ErrorController: the error menu reference '" +
                                                errorMenu.AssetGUID().str() + "' names no asset.");
    }
    Engine::AsyncOperationHandle<ErrorDisplayController> loading = errorMenu.LoadAssetAsync();
    errorMenuLoad = loading.Task();
    Engine::Application::logMessageReceived += LogHandler(this, &ErrorController::Log);
    Engine::Task<Engine::Ref<ErrorDisplayController>> load = errorMenuLoad;
    co_await load;
}

void ErrorController::OnDestroy() {
    Engine::Application::logMessageReceived -= LogHandler(this, &ErrorController::Log);
}

void ErrorController::Log(Engine::String condition, Engine::String stackTrace, Engine::LogType type) {
    Engine::FireAndForget(LogAsync(std::move(condition), std::move(stackTrace), type));
}

void ErrorController::AppendRecord(Engine::String record) {
    // At the default limit of 400, the 401st record pushes out the first.
    logRecords.push_back(std::move(record));
    while (static_cast<int64_t>(logRecords.size()) > maxLogRecords) logRecords.pop_front();
}

// Appends by hand because LogAsync returns at once when errorShown is set and skips recording when
// recordLogs is off. A failure to append is swallowed so that the report goes on.
void ErrorController::LogAndRecordWarning(const Engine::String& message) {
    Engine::Debug::LogWarning(message, this);
    try {
        AppendRecord(Engine::String(kWarningRecordPrefix) + message);
    } catch (...) {
    }
}

// Takes an exception_ptr so that a catch-all block can hand over whatever was thrown. The returned
// text can stand in for the part that failed.
Engine::String ErrorController::RecordFailure(const char* lead, const std::exception_ptr& failure) {
    Engine::String text = Engine::String(lead) + Engine::DescribeException(failure);
    LogAndRecordWarning(text);
    return text;
}

// Walks from the back: records A, B, C give C, B, A on separate lines. The flag, unlike a test for
// empty text, keeps the separator after an empty record.
Engine::String ErrorController::BuildLogText() const {
    std::string text;
    bool first = true;
    for (auto it = logRecords.rbegin(); it != logRecords.rend(); ++it) {
        if (!first) text += Separator;
        text += it->str();
        first = false;
    }
    return Engine::String(std::move(text));
}

Engine::String ErrorController::BuildSystemText() {
    return Engine::String(kSystemLabel) + Engine::SystemInfo::operatingSystem() + Separator +
           Engine::Format(kGraphicsFormat, Engine::SystemInfo::graphicsDeviceName(),
                          Engine::SystemInfo::graphicsDeviceID(), Engine::SystemInfo::graphicsMemorySize()) +
           Separator +
           Engine::Format(kDeviceFormat, Engine::SystemInfo::deviceModel(),
                          Engine::ToString(Engine::SystemInfo::deviceType()));
}

// Takes its strings by value: the coroutine can be suspended while the menu loads and still needs
// them for ShowError afterwards.
Engine::Task<> ErrorController::LogAsync(Engine::String condition, Engine::String stackTrace, Engine::LogType type) {
    if (errorShown) co_return;
    if (recordLogs) {
        try {
            AppendRecord(FormatRecord(type, condition));
        } catch (const std::exception& e) {
            // Switched off before the warning, which is itself a log message and would otherwise
            // be recorded by the same failing path.
            recordLogs = false;
            LogAndRecordWarning(Engine::String(kRecordingFailed) + Engine::DescribeException(e));
            try {
                AppendRecord(Engine::String(kRecordingFailedRecord) + Engine::DescribeException(e));
            } catch (...) {
            }
            throw;
        }
    }
    if (type != Engine::LogType::Error && type != Engine::LogType::Assert && type != Engine::LogType::Exception)
        co_return;
    if (IsBenign(condition)) {
        // errorShown stays false, so a later real error still raises the report.
        Engine::Debug::LogWarning(kBenignIgnored, this);
        co_return;
    }

    // Set before the first log call and the first wait, so messages logged by the report itself,
    // or during the load, stop at the top of this method.
    errorShown = true;
    Engine::Debug::Log(Engine::String(kReporting) + condition, this);

    // One reference serves both calls, and disabled is set only once the request has gone through,
    // so no request is removed that was not made.
    Engine::Ref<KelmoInput> input = KelmoInput::I;
    bool disabled = false;
    try {
        input->AddDisableRequest();
        disabled = true;
    } catch (...) {
        RecordFailure(kDisableFailed, std::current_exception());
    }

    Engine::Ref<ErrorDisplayController> prefab;
    bool loaded = false;
    try {
        Engine::Task<Engine::Ref<ErrorDisplayController>> load = errorMenuLoad;
        prefab = co_await load;
        loaded = true;
    } catch (...) {
        RecordFailure(kMenuLoadFailed, std::current_exception());
    }
    // A load that threw has already been recorded; this is for one that finished with no prefab.
    if (loaded && !prefab) LogAndRecordWarning(kMenuMissing);

    // Comes before the early return below, so the request is withdrawn even when there is no menu,
    // and before the menu appears, whose buttons need input.
    if (disabled) {
        try {
            input->RemoveDisableRequest();
        } catch (...) {
            RecordFailure(kEnableFailed, std::current_exception());
        }
    }

    Engine::Ref<ErrorDisplayController> menu;
    if (prefab) menu = Engine::Object::Instantiate(prefab);
    if (!menu) {
        LogAndRecordWarning(kMenuNotMade);
        co_return;
    }

    // Gathered last, so warnings recorded in the steps above appear in the log text. If gathering
    // fails, the failure's description takes its place.
    Engine::String logText;
    try {
        logText = BuildLogText();
    } catch (...) {
        logText = RecordFailure(kLogTextFailed, std::current_exception());
    }
    Engine::String systemText;
    try {
        systemText = BuildSystemText();
    } catch (...) {
        systemText = RecordFailure(kSystemTextFailed, std::current_exception());
    }
    menu->ShowError(condition, stackTrace, logText, systemText);
}

} // namespace Kelmo
