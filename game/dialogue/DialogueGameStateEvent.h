#pragma once
// An event that becomes active once all its conditions hold.
#include <memory>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueCondition.h"
#include "game/dialogue/DialogueEvent.h"

namespace DM {

class DialogueGameStateEvent {
    ENGINE_TYPE(DialogueGameStateEvent, void)
public:
    std::shared_ptr<DialogueEvent> dialogueEvent;
    // All must hold; absent holds.
    std::shared_ptr<std::vector<std::shared_ptr<DialogueCondition>>> conditions;
};

} // namespace DM
