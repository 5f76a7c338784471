#pragma once
// TouchControl: one touch slot of a touchscreen: its id, phase, press,
// positions, movement and start time. A slot is free while its phase is None.
#include <cstdint>

#include "engine/input/InputControl.h"

namespace Engine {

// Values as the engine numbers them.
enum class TouchPhase : int32_t {
    None = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
    Canceled = 4,
    Stationary = 5,
};

class TouchControl : public InputControl {
public:
    TouchControl(InputControl* parent, String name);

    ButtonControl& press() noexcept { return press_; }
    Vector2Control& position() noexcept { return position_; }
    // Movement in this update.
    Vector2Control& delta() noexcept { return delta_; }
    Vector2Control& startPosition() noexcept { return startPosition_; }

    int32_t touchId() const noexcept { return touchId_; }
    TouchPhase phase() const noexcept { return phase_; }
    // Real time (seconds since start-up) of the event that began the touch.
    double startTime() const noexcept { return startTime_; }
    // Real time of the touch's last event.
    double time() const noexcept { return time_; }
    // The touch ended as a tap (quick and short; see InputSettings).
    bool isTap() const noexcept { return isTap_; }
    int32_t tapCount() const noexcept { return isTap_ ? 1 : 0; }
    bool isInProgress() const noexcept {
        return phase_ == TouchPhase::Began || phase_ == TouchPhase::Moved || phase_ == TouchPhase::Stationary;
    }

    // The input updates the touch began and ended in (-1: not yet).
    int64_t beganInUpdate() const noexcept { return beganInUpdate_; }
    int64_t endedInUpdate() const noexcept { return endedInUpdate_; }

private:
    friend class Touchscreen;

    ButtonControl press_;
    Vector2Control position_;
    Vector2Control delta_;
    Vector2Control startPosition_;
    int32_t touchId_ = 0;
    TouchPhase phase_ = TouchPhase::None;
    double startTime_ = 0.0;
    double time_ = 0.0;
    bool isTap_ = false;
    // Bookkeeping of the update numbers a touch began and ended in; a touch
    // that began and ended in one update lingers one more update so that its
    // end is seen after its beginning.
    int64_t beganInUpdate_ = -1;
    int64_t endedInUpdate_ = -1;
    bool lingering_ = false;
};

} // namespace Engine
