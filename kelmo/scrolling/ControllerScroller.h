#pragma once
// ControllerScroller: scrolls a scroll view with a two-axis input action (a
// gamepad stick) while the gamepad is the player's current input. The step
// is per frame and divided by the content's size, so a longer list moves
// more slowly in normalised terms; the action's own processing decides what
// a resting stick reads.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/ScrollRect.h"

namespace Kelmo {

class ControllerScroller : public Engine::MonoBehaviour {
    ENGINE_TYPE(ControllerScroller, Engine::MonoBehaviour)
public:
    static constexpr const char* DefaultActionName = "Scroll";

    ControllerScroller() = default;

    // Serialized: the action read as a two-axis value.
    Engine::String actionName = DefaultActionName;
    // Serialized: multiplier of the scroll step.
    float speed = 1.0f;

    // Found when the component wakes.
    Engine::Ref<Engine::ScrollRect> scrollRect;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Kelmo
