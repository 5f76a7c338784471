#pragma once
// MainMenuView: the main menu's view. Its buttons raise plain callbacks that
// a controller (the studio's own, or a game's) acts on; buttonGroup holds the
// buttons for focus navigation and buildText shows the build label.
// Unassigned buttons are skipped, so a scene may leave out the ones it does
// not use; the test button should stay empty in release builds.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

// The main menu's social links; other values open nothing.
enum class SocialLink : int32_t { Twitter = 1, Discord = 2 };

class MainMenuView : public Engine::MonoBehaviour {
    ENGINE_TYPE(MainMenuView, Engine::MonoBehaviour)
public:
    MainMenuView() = default;

    Engine::Action<> onStart;
    Engine::Action<> onSettings;
    Engine::Action<> onQuit;
    Engine::Action<> onDebug;
    Engine::Action<SocialLink> onSocial;

    // Serialized.
    Engine::Ref<ToggleButtonGroup> buttonGroup;
    Engine::Ref<ToggleButton> startButton;
    Engine::Ref<ToggleButton> settingsButton;
    Engine::Ref<ToggleButton> quitButton;
    Engine::Ref<ToggleButton> twitterButton;
    Engine::Ref<ToggleButton> discordButton;
    // A temporary button for testing things in the build; empty for release builds.
    Engine::Ref<ToggleButton> debugButton;
    Engine::Ref<Engine::TMP_Text> buildText;

    void OnClickStart();
    void OnClickSettings();
    void OnClickQuit();
    void OnClickTwitter();
    void OnClickDiscord();
    void OnClickDebug();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelmo
