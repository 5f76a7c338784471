#pragma once
// Gamepad: two sticks (each with four direction buttons), the d-pad, four
// face buttons, start and select, shoulders, analog triggers and stick
// presses. Control names as in binding paths: leftStick, rightStick, dpad,
// buttonNorth/South/East/West, start, select, leftShoulder, rightShoulder,
// leftTrigger, rightTrigger, leftStickPress, rightStickPress. Values are
// read as written: sticks are not dead-zoned.
#include <memory>
#include <vector>

#include "engine/input/InputDevice.h"

namespace Engine {

class Gamepad : public InputDevice {
public:
    Gamepad();

    StickControl& leftStick() noexcept { return leftStick_; }
    StickControl& rightStick() noexcept { return rightStick_; }
    DpadControl& dpad() noexcept { return dpad_; }
    ButtonControl& buttonNorth() noexcept { return buttonNorth_; }
    ButtonControl& buttonSouth() noexcept { return buttonSouth_; }
    ButtonControl& buttonEast() noexcept { return buttonEast_; }
    ButtonControl& buttonWest() noexcept { return buttonWest_; }
    ButtonControl& startButton() noexcept { return start_; }
    ButtonControl& selectButton() noexcept { return select_; }
    ButtonControl& leftShoulder() noexcept { return leftShoulder_; }
    ButtonControl& rightShoulder() noexcept { return rightShoulder_; }
    ButtonControl& leftTrigger() noexcept { return leftTrigger_; }
    ButtonControl& rightTrigger() noexcept { return rightTrigger_; }
    ButtonControl& leftStickButton() noexcept { return leftStickPress_; }
    ButtonControl& rightStickButton() noexcept { return rightStickPress_; }

    // The gamepad added or used last (null when none).
    static std::shared_ptr<Gamepad> current();
    // Every added gamepad, in the order added.
    static std::vector<std::shared_ptr<Gamepad>> all();

private:
    DpadControl dpad_;
    ButtonControl buttonSouth_;
    ButtonControl buttonWest_;
    ButtonControl buttonNorth_;
    ButtonControl buttonEast_;
    ButtonControl leftStickPress_;
    ButtonControl rightStickPress_;
    ButtonControl leftShoulder_;
    ButtonControl rightShoulder_;
    ButtonControl start_;
    ButtonControl select_;
    StickControl leftStick_;
    StickControl rightStick_;
    ButtonControl leftTrigger_;
    ButtonControl rightTrigger_;
};

} // namespace Engine
