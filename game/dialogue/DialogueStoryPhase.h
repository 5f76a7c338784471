#pragma once
// One phase of a story. Every array may be absent: absent conditions hold and
// absent required events count as complete.
#include <memory>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueCondition.h"
#include "game/dialogue/DialogueEvent.h"

namespace DM {

class DialogueStoryPhase {
    ENGINE_TYPE(DialogueStoryPhase, void)
public:
    using Conditions = std::shared_ptr<std::vector<std::shared_ptr<DialogueCondition>>>;
    using Events = std::shared_ptr<std::vector<std::shared_ptr<DialogueEvent>>>;

    // All must hold before the story can leave this phase.
    Conditions conditions;
    // Activated when the phase begins; all must be completed before it is left.
    Events requiredEvents;
    // Activated when the phase begins, after the required events.
    Events activeEvents;
    // Removed from the active events when the phase begins.
    Events deactivatedEvents;
};

} // namespace DM
