#pragma once
// The running application: paths, platform flags, frame rate, quitting and the
// log event. Nothing here reaches the machine: Quit and OpenURL are recorded.
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "engine/core/String.h"

namespace Engine {

// Values as the engine numbers the platforms this build reports.
enum class RuntimePlatform { OSXPlayer = 1, WindowsPlayer = 2, LinuxPlayer = 13 };

class Application {
public:
    // Raised synchronously for every log message: (condition, stackTrace, type).
    static Action<String, String, LogType> logMessageReceived;

    static bool isPlaying();
    static void isPlaying(bool value);  // driver: the loop clears it when play stops

    static String persistentDataPath();
    static void persistentDataPath(const String& path);

    static bool isEditor();
    static void isEditor(bool value);
    static bool isConsolePlatform();
    static void isConsolePlatform(bool value);
    static bool isMobilePlatform();
    static void isMobilePlatform(bool value);
    static RuntimePlatform platform();
    static void platform(RuntimePlatform value);

    static String productName();
    static void productName(const String& value);
    static String version();
    static void version(const String& value);

    // -1 means the platform's default rate.
    static int targetFrameRate();
    static void targetFrameRate(int value);

    // Recorded only: the driver decides what a quit request means.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitCount();
    static int quitExitCode();

    // Recorded only, never launched.
    static void OpenURL(const String& url);
    static const std::vector<String>& openedURLs();

    // Back to the start-up state; subscribers of logMessageReceived are kept
    // unless clearLogHandlers is set.
    static void Reset(bool clearLogHandlers = false);
};

} // namespace Engine
