#pragma once
// MainMenuController: the studio's ready-made main menu. It acts on its
// view's callbacks through virtual handlers, so a game can derive its own
// controller and replace single actions while keeping the wiring.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/menus/MainMenuView.h"

namespace Kelmo {

class MainMenuController : public Engine::MonoBehaviour {
    ENGINE_TYPE(MainMenuController, Engine::MonoBehaviour)
public:
    static constexpr const char* TwitterUrl = "https://twitter.com/kelmostudio";
    static constexpr const char* DiscordUrl = "https://discord.gg/kelmostudio";
    // The test button's message: the start, then the filler appended DebugRepeats times.
    static constexpr const char* DebugMessageStart = "Test error from the main menu:";
    static constexpr const char* DebugMessageFiller = " this is a deliberately long test message.";
    static constexpr int DebugRepeats = 30;

    MainMenuController() = default;

    // Serialized.
    Engine::Ref<MainMenuView> view;
    Engine::String startScene;

    virtual void OnClickStart();
    // Fire-and-forget: runs the settings screen until the player leaves it.
    virtual void OnClickSettings();
    virtual void OnClickQuit();
    virtual void OnClickSocial(SocialLink link);
    // Always throws: tests that an error in a build reaches the error report.
    virtual void OnClickDebug();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> OpenSettings();
    void StartHandler() { OnClickStart(); }
    void SettingsHandler() { OnClickSettings(); }
    void QuitHandler() { OnClickQuit(); }
    void SocialHandler(SocialLink link) { OnClickSocial(link); }
    void DebugHandler() { OnClickDebug(); }
};

} // namespace Kelmo
