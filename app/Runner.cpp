#include "app/Runner.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Runner {
namespace {

const char* LogTypeName(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Error: return "error";
        case Engine::LogType::Assert: return "assert";
        case Engine::LogType::Warning: return "warning";
        case Engine::LogType::Log: return "log";
        case Engine::LogType::Exception: return "exception";
    }
    return "log";
}

// Holds the runner's subscriptions for the length of a run.
struct Reporter : Engine::Shared {
    std::ostream* out = nullptr;
    void OnLog(Engine::String condition, Engine::String, Engine::LogType type) {
        *out << "[frame " << Engine::Time::frameCount() << "] " << LogTypeName(type) << ": " << condition << '\n';
    }
    void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
        *out << "[frame " << Engine::Time::frameCount() << "] scene: " << scene.name() << '\n';
    }
};

} // namespace

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "dunmarrow").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "dunmarrow").string();
    return (fs::temp_directory_path() / "dunmarrow").string();
}

int Run(const Options& options, std::ostream& out) {
    auto reporter = std::make_shared<Reporter>();
    reporter->out = &out;
    Engine::Application::logMessageReceived += {reporter, &Reporter::OnLog};
    Engine::SceneManager::sceneLoaded += {reporter, &Reporter::OnSceneLoaded};

    Engine::Application::persistentDataPath(options.dataFolder);
    RegisterGameScenes();
    Engine::PlayerLoop::BeginPlay(BootSceneName);
    Engine::Random::InitState(options.seed);
    out << "[frame " << Engine::Time::frameCount() << "] scene: " << Engine::SceneManager::GetActiveScene().name() << '\n';

    int32_t frames = 0;
    auto budgetLeft = [&] {
        if (options.frames && frames >= *options.frames) return false;
        if (options.seconds && Engine::Time::timeAsDouble() >= *options.seconds) return false;
        return true;
    };
    while (budgetLeft() && !Engine::Application::quitRequested()) {
        Engine::PlayerLoop::RunFrame();
        ++frames;
    }
    int exitCode = Engine::Application::quitRequested() ? Engine::Application::quitExitCode() : 0;
    out << "[frame " << Engine::Time::frameCount() << "] stopped after " << frames << " frames\n";

    Engine::PlayerLoop::StopPlay();
    ReleaseGameScenes();
    Engine::SceneManager::sceneLoaded -= {reporter, &Reporter::OnSceneLoaded};
    Engine::Application::logMessageReceived -= {reporter, &Reporter::OnLog};
    return exitCode;
}

} // namespace Runner
