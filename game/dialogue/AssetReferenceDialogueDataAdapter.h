#pragma once
// The JSON adapter of conversation references in the script database: a
// reference is written as its runtime key (a JSON string) and read back as a
// new reference made from that key.
#include "engine/json/Json.h"
#include "game/data/DialogueData.h"

namespace DM {

class AssetReferenceDialogueDataAdapter {
public:
    Engine::JsonValue Serialize(const AssetReferenceDialogueData& value) const;
    // A JSON string; anything else is a JsonException.
    AssetReferenceDialogueData Deserialize(const Engine::JsonValue& value) const;
};

} // namespace DM
