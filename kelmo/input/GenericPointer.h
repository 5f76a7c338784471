#pragma once
// The pointer records of the input service: GenericPointer (one mouse, pen or
// touch pointer as the service reports it), PointerTracker (one stroke of an
// active pointer, followed from update to update to detect flicks) and Flick
// (a quick straight stroke that ended with a release).
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/input/TouchControl.h"

namespace Kelmo {

struct GenericPointer {
    // The touch id; -1 for the mouse and the pen.
    int32_t id = 0;
    // Screen position, pixels.
    Engine::Vector2 position;
    // Where the press began; for an idle mouse or pen, equal to position.
    Engine::Vector2 startPosition;
    // Movement since the last input update, pixels.
    Engine::Vector2 delta;
    // A touch tap, or the left-click action triggered this frame (mouse and pen).
    bool isTap = false;
    // The right-click action triggered this frame (mouse and pen); never for touches.
    bool isRightClick = false;
    // A press is in progress or ended in this update.
    bool isActive = false;
    // Seconds since the press began; 0 for an idle mouse or pen.
    double duration = 0.0;
    Engine::TouchPhase phase = Engine::TouchPhase::None;

    bool isFirstFrame() const noexcept { return phase == Engine::TouchPhase::Began; }
    bool isLastFrame() const noexcept { return phase == Engine::TouchPhase::Ended; }
    bool hasMoved() const { return !(position == startPosition); }
};

class PointerTracker {
public:
    int32_t id = 0;
    // Met in the current update.
    bool seen = false;
    // Unit vector of the current stroke; zero until the stroke has moved.
    Engine::Vector2 direction;
    // Where the current stroke began.
    Engine::Vector2 startPosition;
    // Real time when the current stroke began.
    double startTime = 0.0;
};

class Flick {
public:
    // Unit vector from the stroke's start to the release point.
    Engine::Vector2 direction;
    // Pixels between them.
    float distance = 0.0f;
    // The stroke's start.
    Engine::Vector2 origin;
};

} // namespace Kelmo
