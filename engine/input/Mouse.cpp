/*
 * Sets up a pointer device whose press reads and writes the left button and whose scroll lasts for
 * one update.
 */
#include "engine/input/Mouse.h"

#include "engine/input/InputSystem.h"

namespace Engine {

Mouse::Mouse()
    : scroll_(this, "scroll"),
      leftButton_(this, "leftButton"),
      rightButton_(this, "rightButton"),
      middleButton_(this, "middleButton"),
      forwardButton_(this, "forwardButton"),
      backButton_(this, "backButton") {
    AddLayout("Mouse");
    press_.SetSource([this] { return leftButton_.ReadValue(); }, [this](float v) { leftButton_.WriteValue(v); });
}

std::shared_ptr<Mouse> Mouse::current() { return std::dynamic_pointer_cast<Mouse>(InputSystem::GetCurrent("Mouse")); }

void Mouse::OnBeginUpdate() {
    // The base call zeroes the movement delta; without it, this override would leave old movement
    // in place.
    Pointer::OnBeginUpdate();
    scroll_.WriteValue({});
}

} // namespace Engine
