#pragma once
// PauseOverlay: an on-screen pause button. A pause it starts always counts as
// having unsaved changes, so leaving asks first.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

class PauseOverlay : public Engine::MonoBehaviour {
    ENGINE_TYPE(PauseOverlay, Engine::MonoBehaviour)
public:
    PauseOverlay() = default;

    // Serialized.
    Engine::Ref<ToggleButton> pauseButton;

    // Fire-and-forget: runs one pause through the services root's pause menu.
    void Pause();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> PauseFlow();
};

} // namespace Kelmo
