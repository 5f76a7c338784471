#pragma once
// Enhanced touch: the per-frame list of touches across all touchscreens.
//
// EnhancedTouchSupport counts Enable and Disable calls; the list is readable
// while the count is above 0 (InvalidOperationException otherwise). The list
// holds, per touchscreen in device order and slot order, every touch in
// progress in this frame's input update and every touch that ended in it.
// Phases per update: Began in the update it began (even if it also moved),
// Moved when it moved, Stationary otherwise, Ended or Canceled in the update
// it ended. A touch that began and ended within one update shows Began in
// that update and Ended in the next, so its start is never missed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/TouchControl.h"

namespace Engine {

class Touchscreen;
class InputSystem;

namespace EnhancedTouch {

class EnhancedTouchSupport {
public:
    static void Enable();
    // Below zero stays at zero.
    static void Disable();
    static bool enabled() noexcept;

private:
    friend class Engine::InputSystem;
    static void Reset() noexcept;
};

struct Touch {
    int32_t touchId = 0;
    Vector2 screenPosition;
    Vector2 startScreenPosition;
    // Real time (seconds since start-up) when the touch began, and of its last event.
    double startTime = 0.0;
    double time = 0.0;
    // Movement in this update.
    Vector2 delta;
    TouchPhase phase = TouchPhase::None;
    // Set on the Ended entry of a quick, short touch.
    bool isTap = false;
    int32_t tapCount = 0;
    // Began, Moved or Stationary.
    bool isInProgress = false;
    std::shared_ptr<Touchscreen> screen;

    static std::vector<Touch> activeTouches();
};

} // namespace EnhancedTouch

} // namespace Engine
