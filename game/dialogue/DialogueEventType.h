#pragma once
// The kind of a dialogue event, by what activating it does.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class DialogueEventType : int32_t {
    Script = 0,
    NoAction = 1,
    ShowCompanion = 2,
    HideCompanion = 3,
};

Engine::String ToString(DialogueEventType type);

} // namespace DM
