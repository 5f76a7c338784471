#pragma once
// The character who owns a script; a script plays only while its character's
// access point is enabled.
#include <cstdint>
#include <span>

#include "engine/core/String.h"

namespace DM {

enum class DialogueScriptCharacter : int32_t {
    Narrator = 0,
    Elder = 1,
    Smith = 2,
    Cook = 3,
    Scout = 4,
};

// Every member, in ascending order.
std::span<const DialogueScriptCharacter> AllDialogueScriptCharacters();

Engine::String ToString(DialogueScriptCharacter character);

} // namespace DM
