#pragma once
// One condition of a story phase or a game-state event; what it compares
// depends on its type (the dialogue manager evaluates it).
#include <cstdint>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueConditionType.h"

namespace DM {

class DialogueCondition {
    ENGINE_TYPE(DialogueCondition, void)
public:
    DialogueConditionType type = DialogueConditionType::StoryProgress;
    // A story identifier, a biome asset name or a quest asset name, by type.
    Engine::String id;
    int32_t intValue = 0;
};

} // namespace DM
