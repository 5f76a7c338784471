/*
 * Sets up a pointer device whose press stands for the pen's tip.
 */
#include "engine/input/Pen.h"

#include "engine/input/InputSystem.h"

namespace Engine {

Pen::Pen()
    : tip_(this, "tip"),
      eraser_(this, "eraser"),
      firstBarrelButton_(this, "firstBarrelButton"),
      secondBarrelButton_(this, "secondBarrelButton"),
      pressure_(this, "pressure") {
    AddLayout("Pen");
    pressure_.SetRange(0.0f, 1.0f);
    // Both directions forward to tip_, so press holds no state of its own that could disagree with
    // it.
    press_.SetSource([this] { return tip_.ReadValue(); }, [this](float v) { tip_.WriteValue(v); });
}

std::shared_ptr<Pen> Pen::current() { return std::dynamic_pointer_cast<Pen>(InputSystem::GetCurrent("Pen")); }

} // namespace Engine
