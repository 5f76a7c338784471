#pragma once
// A dialogue event. Events are compared by identity: two records are the same
// event only when they are the same object, so an event that stands in several
// places is one shared record (the JSON reference notation keeps it shared).
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/dialogue/DialogueEventType.h"

namespace DM {

class DialogueEvent {
    ENGINE_TYPE(DialogueEvent, void)
public:
    DialogueEventType type = DialogueEventType::Script;
    // Script: the script identifier; ShowCompanion and HideCompanion: the
    // companion's address suffix.
    Engine::String id;
};

} // namespace DM
