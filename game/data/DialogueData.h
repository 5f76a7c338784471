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

enum class DialogueLineType : int32_t {
    SpeakLine = 0,
    ChangeExpression = 1,
    JoinConversation = 2,
    LeaveConversation = 3,
    Narrate = 4,
    Pause = 5,
    ShowImage = 6,
    HideImage = 7,
};

enum class DialogueSideOfScreen : int32_t { Left = 0, Right = 1, Center = 2 };

enum class DialogueEffectType : int32_t { None = 0, Shake = 1, Flash = 2 };

class DialogueLineData {
    ENGINE_TYPE(DialogueLineData, void)
public:
    DialogueLineType type = DialogueLineType::SpeakLine;
    // Shown for SpeakLine, ChangeExpression, JoinConversation and LeaveConversation.
    Engine::String actor;
    // Shown for SpeakLine, ChangeExpression and JoinConversation.
    Engine::String expression;
    // Shown for SpeakLine and JoinConversation.
    DialogueSideOfScreen side = DialogueSideOfScreen::Left;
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
    std::shared_ptr<DialogueData> conversation = std::make_shared<DialogueData>();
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
