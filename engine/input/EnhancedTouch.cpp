/*
 * Builds the list of touches anew on each call by walking the input system's devices, picking out
 * the touchscreens and copying the state of their slots that are not idle. One counter shared by
 * the whole process gates the read, so Enable has to come before the first query. The result is a
 * snapshot, not a view of the slots.
 */
#include "engine/input/EnhancedTouch.h"

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touchscreen.h"

namespace Engine::EnhancedTouch {

namespace {
int32_t enableCount = 0;
} // namespace

void EnhancedTouchSupport::Enable() {
    // Runs before the count goes up, so a throw here leaves the count as it was.
    InputSystem::EnsureInstalled();
    ++enableCount;
}

void EnhancedTouchSupport::Disable() {
    if (enableCount > 0) --enableCount;
}

bool EnhancedTouchSupport::enabled() noexcept { return enableCount > 0; }

void EnhancedTouchSupport::Reset() noexcept { enableCount = 0; }

std::vector<Touch> Touch::activeTouches() {
    if (!EnhancedTouchSupport::enabled()) {
        throw InvalidOperationException("Enhanced touch support is not enabled: call EnhancedTouchSupport::Enable() first.");
    }
    std::vector<Touch> out;
    const int64_t update = InputSystem::updateCount();
    for (const auto& device : InputSystem::devices()) {
        auto screen = std::dynamic_pointer_cast<Touchscreen>(device);
        if (!screen) continue;
        for (TouchControl* t : screen->touches()) {
            if (t->phase() == TouchPhase::None) continue;
            Touch touch;
            touch.touchId = t->touchId();
            touch.screenPosition = t->position().ReadValue();
            touch.startScreenPosition = t->startPosition().ReadValue();
            touch.startTime = t->startTime();
            touch.time = t->time();
            touch.delta = t->delta().ReadValue();
            touch.phase = t->phase();
            touch.screen = screen;
            bool ended = t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Canceled;
            // With both stamps at 7, a read in update 7 turns Ended into Began; in update 8 the
            // test fails and the slot's own phase passes through.
            if (ended && t->beganInUpdate() == update && t->endedInUpdate() == update) {
                // Its end shows in the next update.
                touch.phase = TouchPhase::Began;
            }
            // Derived from the reported phase, not the slot's, so a touch turned to Began above
            // counts as in progress and is not yet a tap.
            touch.isInProgress = touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved ||
                                 touch.phase == TouchPhase::Stationary;
            touch.isTap = touch.phase == TouchPhase::Ended && t->isTap();
            touch.tapCount = touch.isTap ? 1 : 0;
            out.push_back(std::move(touch));
        }
    }
    return out;
}

} // namespace Engine::EnhancedTouch
