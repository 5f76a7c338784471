// Member tables of the dialogue records (their JSON keys are their names).
#include "game/dialogue/DialogueCondition.h"
#include "game/dialogue/DialogueEvent.h"
#include "game/dialogue/DialogueGameStateEvent.h"
#include "game/dialogue/DialogueScriptMetadata.h"
#include "game/dialogue/DialogueStory.h"
#include "game/dialogue/DialogueStoryPhase.h"

namespace DM {

// Each string is a JSON key, so renaming one here means renaming it in the existing data too,
// while the C++ member behind it can change freely.
ENGINE_DEFINE_TYPE(DialogueCondition, "DM") {
    type.Field("type", &DialogueCondition::type);
    type.Field("id", &DialogueCondition::id);
    type.Field("intValue", &DialogueCondition::intValue);
}

ENGINE_DEFINE_TYPE(DialogueEvent, "DM") {
    type.Field("type", &DialogueEvent::type);
    type.Field("id", &DialogueEvent::id);
}

ENGINE_DEFINE_TYPE(DialogueGameStateEvent, "DM") {
    type.Field("dialogueEvent", &DialogueGameStateEvent::dialogueEvent);
    type.Field("conditions", &DialogueGameStateEvent::conditions);
}

ENGINE_DEFINE_TYPE(DialogueScriptMetadata, "DM") {
    type.Field("id", &DialogueScriptMetadata::id);
    type.Field("dialogueData", &DialogueScriptMetadata::dialogueData);
    type.Field("trigger", &DialogueScriptMetadata::trigger);
    type.Field("type", &DialogueScriptMetadata::type);
    type.Field("character", &DialogueScriptMetadata::character);
}

ENGINE_DEFINE_TYPE(DialogueStoryPhase, "DM") {
    type.Field("conditions", &DialogueStoryPhase::conditions);
    type.Field("requiredEvents", &DialogueStoryPhase::requiredEvents);
    type.Field("activeEvents", &DialogueStoryPhase::activeEvents);
    type.Field("deactivatedEvents", &DialogueStoryPhase::deactivatedEvents);
}

ENGINE_DEFINE_TYPE(DialogueStory, "DM") {
    type.Field("id", &DialogueStory::id);
    type.Field("phases", &DialogueStory::phases);
}

// Lets a caller step through a story by asking for index + 1 until null comes back: with three
// phases, 2 gives the last one and 3 gives null.
std::shared_ptr<DialogueStoryPhase> DialogueStory::GetPhase(int32_t index) const {
    // The null test has to come first, since size() reads through phases. The size is cast to a
    // signed number so that both sides of the comparison have the same type.
    if (!phases || index < 0 || index >= static_cast<int32_t>(phases->size())) return nullptr;
    // An entry that is itself null is returned as it is, so null alone does not prove that the
    // index was past the end.
    return (*phases)[static_cast<std::size_t>(index)];
}

} // namespace DM
