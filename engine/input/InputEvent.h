#pragma once
// Input events: each change made to a device (by the test harness or a
// driver) is queued as one event and applied at the next input update.
// InputEventPtr is the handle state-change listeners receive; it is valid
// only while the event is being processed, and invalid (valid() false) for
// changes made without an event, such as a device reset.
#include <cstdint>
#include <functional>

namespace Engine {

class InputDevice;

struct InputEvent {
    // Four-character codes as the engine uses them.
    static constexpr int32_t kStateEvent = 0x53544154;  // 'STAT'
    static constexpr int32_t kDeltaEvent = 0x444C5441;  // 'DLTA'

    int32_t type = kStateEvent;
    int32_t deviceId = 0;
    uint64_t eventId = 0;
    // Real time (seconds since start-up) of the input update that applies it:
    // a frame-stepped world has no finer clock.
    double time = 0.0;
    bool handled = false;
    // Writes the change into the device's controls.
    std::function<void(InputDevice&)> apply;
};

class InputEventPtr {
public:
    InputEventPtr() noexcept = default;
    explicit InputEventPtr(InputEvent* event) noexcept : event_(event) {}

    bool valid() const noexcept { return event_ != nullptr; }
    // The fields read as 0 / false on an invalid pointer.
    int32_t type() const noexcept { return event_ ? event_->type : 0; }
    int32_t deviceId() const noexcept { return event_ ? event_->deviceId : 0; }
    uint64_t id() const noexcept { return event_ ? event_->eventId : 0; }
    double time() const noexcept { return event_ ? event_->time : 0.0; }
    bool handled() const noexcept { return event_ && event_->handled; }
    void handled(bool value) noexcept {
        if (event_) event_->handled = value;
    }
    InputEvent* data() const noexcept { return event_; }

    friend bool operator==(const InputEventPtr& a, const InputEventPtr& b) noexcept { return a.event_ == b.event_; }

private:
    InputEvent* event_ = nullptr;
};

} // namespace Engine
