#pragma once
// HomebaseCharacter: a companion standing in a home-base room. It shows itself
// by the companion's visibility in the avatar's data (or, without an entry
// there, once the companion is unlocked), and while it has a talk script its
// talk button plays that conversation on the conversation overlay, once.
//
// A conversation leaves nothing behind: the overlay is destroyed and the
// dialogue asset group unloaded whether it played or failed; a failure still
// reaches the log (and keeps the talk script for another try).
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/CompanionData.h"
#include "game/dialogue/DialogueScriptMetadata.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class HomebaseCharacter : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomebaseCharacter, Engine::MonoBehaviour)
public:
    // The readable label of the overlay's load.
    static constexpr const char* OverlayLoadLabel = "home-base character conversation";

    HomebaseCharacter() = default;

    // Serialized.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Kelmo::ToggleButton> talkButton;
    // The conversation overlay prefab.
    Engine::AssetReferenceGameObject dialogueOverlay;
    // The companion this character stands for.
    Engine::Ref<CompanionData> companionData;

    // What the character says when talked to; none until one is given.
    const std::shared_ptr<DialogueScriptMetadata>& talkScript() const noexcept { return talkScript_; }
    // Stores the script, then evaluates the visibility.
    void SetTalkScript(std::shared_ptr<DialogueScriptMetadata> script);
    // Shown (alpha 1, talk button interactable) when visible, else hidden; the
    // talk button's object is active exactly while a talk script is set.
    // Without avatar data the character is hidden.
    void EvaluateVisibility();
    // The talk button's handler: plays the talk script's conversation, fire-and-forget.
    void OnTalkConfirm();
    // The conversation itself (nothing without a talk script, or while one plays).
    Engine::Task<> Talk();

    bool isTalking() const noexcept { return isTalking_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<DialogueScriptMetadata> talkScript_;
    bool isTalking_ = false;
};

} // namespace DM
