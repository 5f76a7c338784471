#pragma once
// The kind of a script; stored with it, read by nothing.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class DialogueScriptType : int32_t {
    Conversation = 0,
    Bark = 1,
    Tutorial = 2,
};

Engine::String ToString(DialogueScriptType type);

} // namespace DM
