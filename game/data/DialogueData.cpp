/*
 * Registers the fields of conversation lines, conversations and actors with the engine's type
 * system, under the names given as strings.
 */
#include "game/data/DialogueData.h"

namespace DM {

ENGINE_DEFINE_TYPE(DialogueLineData, "DM") {
    type.Field("type", &DialogueLineData::type);
    type.Field("actor", &DialogueLineData::actor);
    type.Field("expression", &DialogueLineData::expression);
    type.Field("side", &DialogueLineData::side);
    type.Field("text", &DialogueLineData::text);
    type.Field("effect", &DialogueLineData::effect);
}

// The list pointer is null until something assigns it, whereas a new DialogueDataObj already holds
// an empty DialogueData.
ENGINE_DEFINE_TYPE(DialogueData, "DM") { type.Field("lines", &DialogueData::lines); }

ENGINE_DEFINE_TYPE(DialogueActorData, "DM") {
    type.Field("displayName", &DialogueActorData::displayName);
    type.Field("actorHeight", &DialogueActorData::actorHeight);
    type.Field("actorPrefab", &DialogueActorData::actorPrefab);
}

ENGINE_DEFINE_TYPE(DialogueDataObj, "DM") { type.Field("data", &DialogueDataObj::data); }

} // namespace DM
