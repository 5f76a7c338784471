#include "app/Runner.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FightPlayer.h"
#include "app/FightReport.h"
#include "app/FrameTimes.h"
#include "app/GameScenes.h"
#include "app/HuntControls.h"
#include "app/Script.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/ui/Selectable.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/IntroMode.h"
#include "game/battle/fight/TestSetup.h"
#include "game/core/Resource.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/errors/ErrorDisplayController.h"
#include "kelmo/menus/MainMenuView.h"
#include "kelmo/services/KelmoToolbox.h"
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

// The game's error controller while one listens to the log.
Engine::Ref<Kelmo::ErrorController> ErrorReporter() {
    const Engine::Ref<Kelmo::KelmoToolbox> toolbox = Kelmo::KelmoToolbox::I;
    return toolbox ? toolbox->errorManager() : Engine::Ref<Kelmo::ErrorController>();
}

// Holds the runner's subscriptions for the length of a run.
struct Reporter : Engine::Shared {
    std::ostream* out = nullptr;
    // Errors no error report will show: logged while the game had no error controller.
    int32_t unreported = 0;
    void OnLog(Engine::String condition, Engine::String, Engine::LogType type) {
        if ((type == Engine::LogType::Error || type == Engine::LogType::Assert || type == Engine::LogType::Exception) &&
            !ErrorReporter())
            ++unreported;
        *out << "[frame " << Engine::Time::frameCount() << "] " << LogTypeName(type) << ": " << condition << '\n';
    }
    void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode) {
        *out << "[frame " << Engine::Time::frameCount() << "] scene: " << scene.name() << '\n';
    }
};

// The player of a run without a script: once the main menu is up (set up,
// the overlay closed), it clicks its start button, once per visit of the menu.
struct MenuPlayer {
    Engine::Ref<Kelmo::MainMenuView> pressedMenu;

    void Act(std::ostream& out) {
        // The boot scene brings the transitioner: without it the menu is not the game's yet.
        if (!DM::SceneTransitioner::I() || !Hunt::SceneSettled(DM::SceneID::MainMenu)) return;
        Engine::Ref<Kelmo::MainMenuView> menu = Engine::Object::FindObjectOfType<Kelmo::MainMenuView>();
        if (!menu || menu == pressedMenu) return;
        Engine::Ref<Kelmo::ToggleButton> start = menu->startButton;
        if (!start || !Hunt::IsInteractable(Engine::Ref<Engine::Selectable>(start))) return;
        pressedMenu = menu;
        out << "[frame " << Engine::Time::frameCount() << "] press: " << start->name() << '\n';
        Hunt::Click(Engine::Ref<Engine::Selectable>(start), start->name().str());
    }
};

// Prints the game's error report once it shows; true when the run should stop
// there. A report that does not show within a few frames is told from the
// controller's own records (newest first).
struct ReportWatch {
    int32_t waited = 0;

    bool Check(std::ostream& out) {
        Engine::Ref<Kelmo::ErrorController> controller = ErrorReporter();
        if (!controller || !controller->errorShown) return false;
        Engine::Ref<Kelmo::ErrorDisplayController> display =
            Engine::Object::FindObjectOfType<Kelmo::ErrorDisplayController>();
        std::string text;
        if (display && !Engine::String::IsNullOrEmpty(display->report)) {
            text = display->report.str();
        } else if (++waited > kPatience) {
            text = "(the error report did not show; its log, newest first)\n";
            for (auto it = controller->logRecords.rbegin(); it != controller->logRecords.rend(); ++it)
                text += it->str() + "\n";
        } else {
            return false;
        }
        out << "[frame " << Engine::Time::frameCount() << "] error report:\n";
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) out << "  " << line << '\n';
        return true;
    }

    static constexpr int32_t kPatience = 30;
};

// The battle test: the battle scene opened by itself (no hand-over data, so
// its test set-up stays), one configuration chosen by name, the fight's rounds
// and end reported.
struct BattleTest : Engine::Shared {
    std::ostream* out = nullptr;
    Engine::Ref<DM::FightManager> fight;
    bool ended = false;

    void OnRoundStart() {
        *out << "[frame " << Engine::Time::frameCount() << "] round " << fight->fullTurnCount() + 1;
        if (Engine::Ref<DM::Avatar> avatar = fight->avatar()) {
            auto amount = [](const std::shared_ptr<DM::Resource>& r) {
                return r ? std::to_string(r->amount()) + "/" + std::to_string(r->max()) : std::string("-");
            };
            Engine::Ref<DM::Entity> entity = avatar->entity();
            *out << ": health " << (entity ? amount(entity->health()) : std::string("-")) << ", actions "
                 << amount(avatar->actions()) << ", ammo " << amount(avatar->ammo()) << ", charge "
                 << amount(avatar->charge());
        }
        *out << '\n';
    }
    void OnFightEnd(DM::EndCondition end) {
        ended = true;
        *out << "[frame " << Engine::Time::frameCount() << "] fight end: " << EndConditionName(end) << " after "
             << fight->fullTurnCount() << " rounds\n";
    }

    // Picks the configuration and starts the fight; an exit code when it cannot.
    std::optional<int> Start(const Options& options) {
        Engine::Ref<DM::Battle::TestSetup> panel = Engine::Object::FindObjectOfType<DM::Battle::TestSetup>();
        fight = DM::FightManager::I();
        if (!panel || !fight) {
            *out << "The battle scene has no test set-up or no fight manager.\n";
            return 1;
        }
        std::vector<Engine::Ref<DM::BattleConfig>> configs = panel->SortedConfigs();
        int32_t index = -1;
        for (std::size_t i = 0; i < configs.size(); ++i)
            if (configs[i]->name() == Engine::String(*options.battleTest)) index = static_cast<int32_t>(i);
        if (index < 0) {
            *out << "No test battle configuration is named " << *options.battleTest << "; there are:";
            for (const auto& config : configs) *out << ' ' << config->name();
            *out << '\n';
            return 2;
        }
        const DM::IntroMode mode = options.opening == "none"        ? DM::IntroMode::None
                                   : options.opening == "advantage" ? DM::IntroMode::Advantage
                                                                    : DM::IntroMode::Standard;
        auto key = Engine::SharedFrom(this);
        fight->onRoundStart->Add(DM::AsyncCallback<>::SyncHandler(key, &BattleTest::OnRoundStart));
        fight->onFightEnd->Add(DM::AsyncCallback<DM::EndCondition>::SyncHandler(key, &BattleTest::OnFightEnd));
        panel->selectedIndex = index;
        panel->isShowing = false;
        *out << "[frame " << Engine::Time::frameCount() << "] battle test: " << *options.battleTest << ", opening "
             << options.opening << '\n';
        panel->Execute(mode);
        return std::nullopt;
    }
};

// What plays the battle test when no script is given.
constexpr const char* AutomaticFightScript = "repeat autoplay until fight-ended within 100000000";

// Devices of a person at a computer with a gamepad: the keyboard and mouse
// added last, so they are the current ones until the gamepad is used.
void AddInputDevices() {
    Engine::InputTestHarness::AddDevice<Engine::Gamepad>();
    Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
    std::shared_ptr<Engine::Mouse> mouse = Engine::InputTestHarness::AddDevice<Engine::Mouse>();
    // The pointer rests in the middle of the screen, off the HUD's edges.
    Engine::InputTestHarness::Move(*mouse, Engine::Vector2(static_cast<float>(Engine::Screen::width()) / 2,
                                                           static_cast<float>(Engine::Screen::height()) / 2));
}

// Times one pass of the loop, whichever way the pass leaves.
class FramePass {
public:
    explicit FramePass(FrameTimes* times) : times_(times) {
        if (times_) times_->Begin(Engine::Time::frameCount(), Engine::SceneManager::GetActiveScene().name().str());
    }
    ~FramePass() {
        if (times_) times_->End(Engine::SceneManager::GetActiveScene().name().str());
    }
    FramePass(const FramePass&) = delete;
    FramePass& operator=(const FramePass&) = delete;

private:
    FrameTimes* times_;
};

} // namespace

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "dunmarrow").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "dunmarrow").string();
    return (fs::temp_directory_path() / "dunmarrow").string();
}

int Run(const Options& options, std::ostream& output) {
    // With frame times on, every line goes through the recorder on its way out.
    std::optional<FrameTimes> frameTimes;
    if (options.frameTimes) frameTimes.emplace(output);
    std::ostream& shown = frameTimes ? frameTimes->stream() : output;
    // A quiet run keeps its transcript to itself and prints a summary at the end.
    std::ostringstream transcript;
    std::ostream& out = options.quiet ? transcript : shown;
    const std::filesystem::path content = ContentFolder();
    if (!std::filesystem::exists(content / "catalogue.json")) {
        shown << "The game's content is missing: there is no catalogue in " << content.string() << '\n';
        return 1;
    }
    const bool battleTest = options.battleTest.has_value();
    // The script is read whole before the game starts: a line that cannot be read stops nothing half-way.
    std::optional<Script> script;
    try {
        if (options.script)
            script = LoadScript(*options.script, ScriptRegistry::Standard());
        else if (battleTest)
            script = ParseScript(AutomaticFightScript, "(automatic player)", ScriptRegistry::Standard());
    } catch (const ScriptError& e) {
        shown << "error: " << e.what() << '\n';
        return 2;
    }

    // Each run is a fresh application: a quit asked for by an earlier run in this process is gone.
    Engine::Application::Reset();
    auto reporter = std::make_shared<Reporter>();
    reporter->out = &out;
    Engine::Application::logMessageReceived += {reporter, &Reporter::OnLog};
    Engine::SceneManager::sceneLoaded += {reporter, &Reporter::OnSceneLoaded};

    // The catalogue registers the scenes the content holds as documents.
    try {
        Engine::AssetDatabase::SetContentRoot(content.string());
    } catch (const Engine::Exception& e) {
        out << "The game's content cannot be used: " << e.what() << '\n';
        Engine::SceneManager::sceneLoaded -= {reporter, &Reporter::OnSceneLoaded};
        Engine::Application::logMessageReceived -= {reporter, &Reporter::OnLog};
        return 1;
    }
    Engine::Application::persistentDataPath(options.dataFolder);
    if (const std::vector<std::string> missing = MissingGameScenes(); !missing.empty()) {
        for (const std::string& line : missing) out << line << '\n';
        Engine::SceneManager::sceneLoaded -= {reporter, &Reporter::OnSceneLoaded};
        Engine::Application::logMessageReceived -= {reporter, &Reporter::OnLog};
        return 1;
    }
    // The battle test opens its scene directly, not through the transitioner:
    // a transition would hand the scene data that removes the test set-up.
    Engine::PlayerLoop::BeginPlay(battleTest ? DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::Battle) : BootSceneName);
    Engine::Random::InitState(options.seed);
    out << "[frame " << Engine::Time::frameCount() << "] scene: " << Engine::SceneManager::GetActiveScene().name() << '\n';
    auto battle = std::make_shared<BattleTest>();
    battle->out = &out;
    if (battleTest) AddSceneTransitioner();
    AddInputDevices();
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(std::move(*script), out);

    int32_t frames = 0;
    auto budgetLeft = [&] {
        if (options.frames && frames >= *options.frames) return false;
        if (options.seconds && Engine::Time::timeAsDouble() >= *options.seconds) return false;
        return true;
    };
    MenuPlayer menuPlayer;
    ReportWatch report;
    std::optional<int> stopCode;
    bool done = false;
    // Plays what the script has due; false (with the stop code set) at a script error.
    auto playScript = [&] {
        if (!player) return true;
        try {
            // A fight's events are counted (and told) every frame, whichever line waits.
            WatchFight(player->context());
            player->Advance();
        } catch (const ScriptError& e) {
            out << "[frame " << Engine::Time::frameCount() << "] script error: " << e.what() << '\n';
            stopCode = 1;
            return false;
        }
        return true;
    };
    if (!battleTest && !playScript()) done = true;
    // The fight starts a frame after the scene woke, as the panel's button would.
    bool battleStarted = false;
    const Engine::String resultsScene = DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::Scoring);
    while (!done && budgetLeft() && !Engine::Application::quitRequested()) {
        FramePass pass(frameTimes ? &*frameTimes : nullptr);
        Engine::PlayerLoop::RunFrame();
        ++frames;
        if (battleTest && !battleStarted) {
            battleStarted = true;
            stopCode = battle->Start(options);
            if (stopCode) break;
        }
        // The game's error report stops the game: the run prints it and ends.
        if (report.Check(out)) {
            stopCode = 1;
            break;
        }
        // Without an error controller (a scene opened by itself) the first error ends the run.
        if (reporter->unreported > 0 && (battleTest || player)) {
            out << "[frame " << Engine::Time::frameCount() << "] the run stopped at an error\n";
            stopCode = 1;
            break;
        }
        if (!playScript()) break;
        // A script may wait for the game to quit: it sees the request before the run ends.
        if (Engine::Application::quitRequested()) break;
        if (battleTest) {
            if (battle->ended && Engine::SceneManager::GetActiveScene().name() == resultsScene) break;
            continue;
        }
        if (player) {
            if (player->finished()) {
                out << "[frame " << Engine::Time::frameCount() << "] script finished\n";
                break;
            }
            continue;
        }
        menuPlayer.Act(out);
    }
    const bool quit = Engine::Application::quitRequested();
    if (quit) out << "[frame " << Engine::Time::frameCount() << "] the game quit\n";
    if (!stopCode && quit && player && !player->finished()) {
        const ScriptLine& line = player->script().lines[player->position()];
        out << "[frame " << Engine::Time::frameCount() << "] the game quit before the script's end, at "
            << player->script().file << ":" << line.number << '\n';
        stopCode = 1;
    }
    if (!stopCode && !quit) {
        if (battleTest && !battle->ended) {
            out << "[frame " << Engine::Time::frameCount() << "] the battle test stopped before the fight ended\n";
            stopCode = 1;
        } else if (!battleTest && player && !player->finished()) {
            const ScriptLine& line = player->script().lines[player->position()];
            out << "[frame " << Engine::Time::frameCount() << "] the run stopped before the script's end, at "
                << player->script().file << ":" << line.number << '\n';
            stopCode = 1;
        }
    }
    int exitCode = stopCode.value_or(quit ? Engine::Application::quitExitCode() : 0);
    out << "[frame " << Engine::Time::frameCount() << "] stopped after " << frames << " frames\n";
    if (options.quiet) PrintSummary(shown, options, exitCode, transcript.str(), player ? &player->context() : nullptr);
    if (frameTimes) {
        shown.flush();
        frameTimes->Report(output);
    }

    player.reset();
    Engine::PlayerLoop::StopPlay();
    Engine::SceneManager::sceneLoaded -= {reporter, &Reporter::OnSceneLoaded};
    Engine::Application::logMessageReceived -= {reporter, &Reporter::OnLog};
    return exitCode;
}

} // namespace Runner
