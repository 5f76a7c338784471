#pragma once
// Pen: a pointer with a tip (its `press`), an eraser, barrel buttons and pressure.
#include <memory>

#include "engine/input/Pointer.h"

namespace Engine {

class Pen : public Pointer {
public:
    Pen();

    ButtonControl& tip() noexcept { return tip_; }
    ButtonControl& eraser() noexcept { return eraser_; }
    ButtonControl& firstBarrelButton() noexcept { return firstBarrelButton_; }
    ButtonControl& secondBarrelButton() noexcept { return secondBarrelButton_; }
    AxisControl& pressure() noexcept { return pressure_; }

    static std::shared_ptr<Pen> current();

private:
    ButtonControl tip_;
    ButtonControl eraser_;
    ButtonControl firstBarrelButton_;
    ButtonControl secondBarrelButton_;
    AxisControl pressure_;
};

} // namespace Engine
