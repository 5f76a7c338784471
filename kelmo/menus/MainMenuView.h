#pragma once
// MainMenuView: the main menu's view. Its buttons raise plain callbacks that
// a controller (the studio's own, or a game's) acts on; buttonGroup holds the
// buttons for focus navigation.
//
// Declared here ahead of the studio main menu's own work with the members the
// game's main menu controller uses; that work completes this same declaration
// (the buttons, their wiring and the build label).
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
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
    // Serialized: the focus group of the menu's buttons.
    Engine::Ref<ToggleButtonGroup> buttonGroup;
};

} // namespace Kelmo
