#pragma once
// A story: its phases in order; phase 0 is the first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueStoryPhase.h"

namespace DM {

class DialogueStory {
    ENGINE_TYPE(DialogueStory, void)
public:
    // Equal to its key in the story database.
    Engine::String id;
    std::shared_ptr<std::vector<std::shared_ptr<DialogueStoryPhase>>> phases;

    // The phase at index, or null when the index is outside the phases (or
    // the story has none).
    std::shared_ptr<DialogueStoryPhase> GetPhase(int32_t index) const;
};

} // namespace DM
