#pragma once
// PauseMenuView: the pause menu's view: resume, settings, main-menu and quit
// buttons raising plain callbacks, and their focus group, which waits for the
// focus at PauseFocusPriority while the view is enabled. pauseAction names
// the input action that also unpauses.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

class PauseMenuView : public OpenCloseView {
    ENGINE_TYPE(PauseMenuView, OpenCloseView)
public:
    static constexpr int32_t PauseFocusPriority = 9999;
    static constexpr const char* DefaultPauseAction = "Pause";

    PauseMenuView() = default;

    Engine::Action<> onResume;
    Engine::Action<> onSettings;
    Engine::Action<> onMainMenu;
    Engine::Action<> onQuit;

    // Serialized.
    Engine::Ref<ToggleButton> resumeButton;
    Engine::Ref<ToggleButton> settingsButton;
    Engine::Ref<ToggleButton> mainMenuButton;
    Engine::Ref<ToggleButton> quitButton;
    Engine::Ref<ToggleButtonGroup> buttonGroup;
    Engine::String pauseAction = DefaultPauseAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelmo
