#pragma once
// The neighbour groups of a ToggleButtonGroup in the four directions; each may
// be empty.
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Kelmo {

class ToggleButtonGroup;

class ToggleButtonGroupNavigation {
    ENGINE_TYPE(ToggleButtonGroupNavigation, void)
public:
    ToggleButtonGroupNavigation() = default;

    Engine::Ref<ToggleButtonGroup> up;
    Engine::Ref<ToggleButtonGroup> down;
    Engine::Ref<ToggleButtonGroup> left;
    Engine::Ref<ToggleButtonGroup> right;
};

} // namespace Kelmo
