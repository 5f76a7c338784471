/*
 * Sets up the controls pointer devices share and clears the movement as an update begins.
 */
#include "engine/input/Pointer.h"

#include "engine/input/InputSystem.h"

namespace Engine {

Pointer::Pointer() : position_(this, "position"), delta_(this, "delta"), press_(this, "press") { AddLayout("Pointer"); }

std::shared_ptr<Pointer> Pointer::current() { return std::dynamic_pointer_cast<Pointer>(InputSystem::GetCurrent("Pointer")); }

void Pointer::OnBeginUpdate() {
    // A derived delta, as on the touchscreen, is computed from its source and is not written here.
    if (!delta_.x().isDerived()) delta_.WriteValue({});
}

} // namespace Engine
