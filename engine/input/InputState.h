#pragma once
// InputState: the device state-change notification. `onChange` is raised
// after each change of a device's state has been written: once per applied
// event (with a valid event pointer), and for changes made without an event,
// such as InputSystem::ResetDevice (with an invalid one). Per-frame resets of
// deltas and scroll raise nothing. Raised before the actions see the change.
#include <cstdint>
#include <memory>

#include "engine/input/CallbackList.h"
#include "engine/input/InputEvent.h"

namespace Engine {

class InputDevice;

class InputState {
public:
    static inline CallbackList<std::shared_ptr<InputDevice>, InputEventPtr> onChange;

    // The number of input updates run so far (loop step 2 of each frame).
    static int64_t updateCount();
    // Real time of the current input update.
    static double currentTime();
};

} // namespace Engine
