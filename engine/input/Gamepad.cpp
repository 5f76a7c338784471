/*
 * Sets up a gamepad's controls under their binding path names and finds connected pads by casting
 * the devices that InputSystem holds.
 */
#include "engine/input/Gamepad.h"

#include "engine/input/InputSystem.h"

namespace Engine {

// Members are built in the order the header declares them, whatever the order written here.
Gamepad::Gamepad()
    : dpad_(this, "dpad"),
      buttonSouth_(this, "buttonSouth"),
      buttonWest_(this, "buttonWest"),
      buttonNorth_(this, "buttonNorth"),
      buttonEast_(this, "buttonEast"),
      leftStickPress_(this, "leftStickPress"),
      rightStickPress_(this, "rightStickPress"),
      leftShoulder_(this, "leftShoulder"),
      rightShoulder_(this, "rightShoulder"),
      start_(this, "start"),
      select_(this, "select"),
      leftStick_(this, "leftStick"),
      rightStick_(this, "rightStick"),
      leftTrigger_(this, "leftTrigger"),
      rightTrigger_(this, "rightTrigger") {
    AddLayout("Gamepad");
}

// The cast also turns a missing device into null, so callers have just one case to test.
std::shared_ptr<Gamepad> Gamepad::current() { return std::dynamic_pointer_cast<Gamepad>(InputSystem::GetCurrent("Gamepad")); }

std::vector<std::shared_ptr<Gamepad>> Gamepad::all() {
    std::vector<std::shared_ptr<Gamepad>> pads;
    for (const auto& d : InputSystem::devices()) {
        if (auto g = std::dynamic_pointer_cast<Gamepad>(d)) pads.push_back(std::move(g));
    }
    return pads;
}

} // namespace Engine
