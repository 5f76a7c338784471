#pragma once
// GameOverViewController: the panel shown when a region fails. It starts
// invisible and lets the pointer through; shown, it covers the map, blocks
// the pointer and waits (pending focus) for the return button, which goes
// back to the home base with the expedition as the only hand-over object.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class GameOverViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(GameOverViewController, Engine::MonoBehaviour)
public:
    // Above every other request of the region scene.
    static constexpr int32_t FocusPriority = 999;

    GameOverViewController() = default;

    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> returnHomeButton;
    // Found on the same object in Awake.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Visible, blocking, and waiting for focus on the return button's group.
    void Show();
    void OnReturnHomeClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Kelmo::ToggleButtonGroup> returnGroup() const;
};

} // namespace DM
