#pragma once
// The kind of a dialogue condition. Values other than the three named ones are
// read without complaint and refused only when evaluated.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class DialogueConditionType : int32_t {
    StoryProgress = 0,
    BiomeUnlocked = 1,
    ExpeditionClues = 3,
};

Engine::String ToString(DialogueConditionType type);

} // namespace DM
