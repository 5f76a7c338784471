#pragma once
// Pointer: the base of the mouse, the pen and the touchscreen: a screen
// position in pixels, the movement since the last update, and a press.
#include <memory>

#include "engine/input/InputDevice.h"

namespace Engine {

class Pointer : public InputDevice {
public:
    Pointer();

    Vector2Control& position() noexcept { return position_; }
    // Movement in this update; back to zero at the start of the next.
    Vector2Control& delta() noexcept { return delta_; }
    ButtonControl& press() noexcept { return press_; }

    // The pointer device (mouse, pen or touchscreen) used or added last.
    static std::shared_ptr<Pointer> current();

protected:
    void OnBeginUpdate() override;

    Vector2Control position_;
    Vector2Control delta_;
    ButtonControl press_;
};

} // namespace Engine
