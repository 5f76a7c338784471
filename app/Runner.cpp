#include "app/Runner.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/GameScenes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/menus/MainMenuView.h"
#include "kelmo/ui/ToggleButton.h"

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

// The player for now: once the main menu is up (set up, the overlay closed), it
// clicks its start button, once per visit of the menu.
struct AutoPlayer {
    Engine::Ref<Kelmo::MainMenuView> pressedMenu;

    void Act(std::ostream& out) {
        Engine::Ref<DM::SceneTransitioner> transitioner = DM::SceneTransitioner::I();
        if (!transitioner || !transitioner->isSceneSetUp) return;
        if (transitioner->loadingOverlay && !transitioner->loadingOverlay->isClosed()) return;
        if (Engine::SceneManager::GetActiveScene().name() != DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::MainMenu))
            return;
        Engine::Ref<Kelmo::MainMenuView> menu = Engine::Object::FindObjectOfType<Kelmo::MainMenuView>();
        if (!menu || menu == pressedMenu) return;
        Engine::Ref<Kelmo::ToggleButton> start = menu->startButton;
        if (!start || !start->IsInteractable()) return;
        pressedMenu = menu;
        out << "[frame " << Engine::Time::frameCount() << "] press: " << start->name() << '\n';
        Engine::PointerEventData click(Engine::EventSystem::current());
        Engine::ExecuteEvents::Execute(start->gameObject(), click, Engine::ExecuteEvents::pointerClickHandler);
    }
};

// The game's content: the content folder of the source tree the runner was built from.
std::filesystem::path ContentFolder() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").lexically_normal();
}

} // namespace

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "dunmarrow").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "dunmarrow").string();
    return (fs::temp_directory_path() / "dunmarrow").string();
}

int Run(const Options& options, std::ostream& out) {
    const std::filesystem::path content = ContentFolder();
    if (!std::filesystem::exists(content / "catalogue.json")) {
        out << "The game's content is missing: there is no catalogue in " << content.string() << '\n';
        return 1;
    }

    auto reporter = std::make_shared<Reporter>();
    reporter->out = &out;
    Engine::Application::logMessageReceived += {reporter, &Reporter::OnLog};
    Engine::SceneManager::sceneLoaded += {reporter, &Reporter::OnSceneLoaded};

    // The catalogue registers the scenes the content holds as documents.
    Engine::AssetDatabase::SetContentRoot(content.string());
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
    AutoPlayer player;
    while (budgetLeft() && !Engine::Application::quitRequested()) {
        Engine::PlayerLoop::RunFrame();
        ++frames;
        player.Act(out);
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
