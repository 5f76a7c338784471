#pragma once
// NavigationScheme: a named set of the actions that the input service's
// navigation intents read: confirm, cancel and four directions, driven either
// by one two-dimensional action (Axis) or by one action per direction
// (Buttons). An empty action name means the scheme has no such action.
#include <cstdint>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Kelmo {

enum class NavigationType : int32_t { Axis = 0, Buttons = 1 };

struct NavigationScheme {
    ENGINE_TYPE(NavigationScheme, void)
public:
    Engine::String name;
    Engine::String confirmAction;
    Engine::String cancelAction;
    NavigationType navigationType = NavigationType::Axis;
    // Shown in the inspector only for Axis.
    Engine::String navigateAxis;
    // Shown in the inspector only for Buttons.
    Engine::String navigateLeft;
    Engine::String navigateRight;
    Engine::String navigateUp;
    Engine::String navigateDown;

    bool isAxisNavigation() const noexcept { return navigationType == NavigationType::Axis; }
    bool isButtonNavigation() const noexcept { return navigationType == NavigationType::Buttons; }
};

} // namespace Kelmo
