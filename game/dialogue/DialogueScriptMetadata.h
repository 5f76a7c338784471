#pragma once
// What a script event plays, on which gameplay moment, for which character.
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/DialogueScriptCharacter.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/dialogue/DialogueScriptType.h"

namespace DM {

class DialogueScriptMetadata {
    ENGINE_TYPE(DialogueScriptMetadata, void)
public:
    // Equal to its key in the script database and to the id of its Script event.
    Engine::String id;
    // Written in JSON as the conversation's key string.
    AssetReferenceDialogueData dialogueData;
    DialogueScriptTrigger trigger = DialogueScriptTrigger::HomeBaseEntered;
    DialogueScriptType type = DialogueScriptType::Conversation;
    DialogueScriptCharacter character = DialogueScriptCharacter::Narrator;
};

} // namespace DM
