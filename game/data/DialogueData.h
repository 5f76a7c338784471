#pragma once
// Conversation data: the actor asset, the conversation asset with its lines,
// and typed references to both.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "kelmo/addressables/AddressableScriptableObject.h"

namespace DM {

// What a conversation line does. The conversation player acts on the first
// four; a line of any other value (0, the value of a new line, included) is
// passed over.
enum class DialogueLineType : int32_t {
    SpeakLine = 1,
    ChangeExpression = 2,
    JoinConversation = 3,
    LeaveConversation = 4,
    Narrate = 5,
    Pause = 6,
    ShowImage = 7,
    HideImage = 8,
};

// The slot a line puts its actor in; None lets the overlay choose.
enum class DialogueSideOfScreen : int32_t { None = 0, Left = 1, Right = 2 };

enum class DialogueEffectType : int32_t { None = 0, Shake = 1, Flash = 2 };

class DialogueLineData {
    ENGINE_TYPE(DialogueLineData, void)
public:
    DialogueLineType type{};
    // Shown for SpeakLine, ChangeExpression, JoinConversation and LeaveConversation.
    Engine::String actor;
    // Shown for SpeakLine, ChangeExpression and JoinConversation.
    Engine::String expression;
    // Shown for SpeakLine and JoinConversation.
    DialogueSideOfScreen side = DialogueSideOfScreen::None;
    Engine::String text;
    DialogueEffectType effect = DialogueEffectType::None;
};

// One conversation; its lines are built by the conversation table reader.
class DialogueData {
    ENGINE_TYPE(DialogueData, void)
public:
    std::shared_ptr<std::vector<DialogueLineData>> lines;
};

class DialogueActorData : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(DialogueActorData, AddressableScriptableObject)
public:
    Engine::String displayName;
    float actorHeight = 1.0f;
    Engine::AssetReferenceGameObject actorPrefab;
};

class DialogueDataObj : public Kelmo::AddressableScriptableObject {
    ENGINE_TYPE(DialogueDataObj, AddressableScriptableObject)
public:
    std::shared_ptr<DialogueData> data = std::make_shared<DialogueData>();
};

// Typed references by address (or GUID).
class AssetReferenceDialogueActorData : public Engine::AssetReferenceT<DialogueActorData> {
public:
    using Engine::AssetReferenceT<DialogueActorData>::AssetReferenceT;
};

class AssetReferenceDialogueData : public Engine::AssetReferenceT<DialogueDataObj> {
public:
    using Engine::AssetReferenceT<DialogueDataObj>::AssetReferenceT;
};

} // namespace DM
