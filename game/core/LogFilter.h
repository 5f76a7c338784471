#pragma once
// The category of a Logger message, written into the message after its text.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class LogFilter : int32_t {
    Fight = 1,
    UI = 4,
    Animation = 7,
    Scene = 9,
};

// The member's name, or the number for a value without one.
Engine::String ToString(LogFilter filter);

} // namespace DM
