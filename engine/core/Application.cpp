/*
 * Keeps the application's settings and requests in one process-wide record that the static
 * accessors read and write. Quitting and opening a URL only add to that record, so a driver learns
 * of them by asking quitRequested or openedURLs. Log subscribers live outside it, in a static of
 * their own, which is why Reset can restore the settings and still leave them attached.
 */
#include "engine/core/Application.h"

#include "engine/core/Exceptions.h"

namespace Engine {

Action<String, String, LogType> Application::logMessageReceived;

namespace {

struct AppState {
    bool isPlaying = true;
    String persistentDataPath = "/tmp/dunmarrow";
    bool isEditor = false;
    bool isConsolePlatform = false;
    bool isMobilePlatform = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    String productName = "Dunmarrow";
    String version = "1.0";
    int targetFrameRate = -1;
    int quitCount = 0;
    int quitExitCode = 0;
    std::vector<String> openedURLs;
};

// Built on first use, so the accessors already work when another file's static initialisation
// calls them.
AppState& State() {
    static AppState state;
    return state;
}

} // namespace

bool Application::isPlaying() { return State().isPlaying; }
void Application::isPlaying(bool value) { State().isPlaying = value; }

String Application::persistentDataPath() { return State().persistentDataPath; }
void Application::persistentDataPath(const String& path) {
    // Only null is refused; an empty path is stored as given.
    if (path.IsNull()) throw ArgumentNullException("Application.persistentDataPath cannot be null.");
    State().persistentDataPath = path;
}

bool Application::isEditor() { return State().isEditor; }
void Application::isEditor(bool value) { State().isEditor = value; }
bool Application::isConsolePlatform() { return State().isConsolePlatform; }
void Application::isConsolePlatform(bool value) { State().isConsolePlatform = value; }
bool Application::isMobilePlatform() { return State().isMobilePlatform; }
void Application::isMobilePlatform(bool value) { State().isMobilePlatform = value; }
RuntimePlatform Application::platform() { return State().platform; }
void Application::platform(RuntimePlatform value) { State().platform = value; }

String Application::productName() { return State().productName; }
void Application::productName(const String& value) { State().productName = value; }
String Application::version() { return State().version; }
void Application::version(const String& value) { State().version = value; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::targetFrameRate(int value) { State().targetFrameRate = value; }

void Application::Quit(int exitCode) {
    // Requests add up while the exit code is overwritten: Quit(1) followed by Quit(0) leaves a
    // count of 2 and code 0.
    ++State().quitCount;
    State().quitExitCode = exitCode;
}
bool Application::quitRequested() { return State().quitCount > 0; }
int Application::quitCount() { return State().quitCount; }
int Application::quitExitCode() { return State().quitExitCode; }

void Application::OpenURL(const String& url) {
    if (String::IsNullOrEmpty(url)) throw ArgumentException("Application.OpenURL needs a URL.");
    State().openedURLs.push_back(url);
}
// Refers to the live list, not a copy: later OpenURL calls show through it and Reset empties it.
const std::vector<String>& Application::openedURLs() { return State().openedURLs; }

void Application::Reset(bool clearLogHandlers) {
    // Assigning a fresh value brings back the member initialisers above, so a new field is reset
    // too once it has its default there.
    State() = AppState{};
    if (clearLogHandlers) logMessageReceived.Clear();
}

} // namespace Engine
