#pragma once
// DialogueTest: a test-scene panel that drives a dialogue manager of its own.
// One button per gameplay moment calls Trigger; one row per character enables
// or disables its access point. A raised script counts as played at once: it
// is logged, completed, and the game-state events are refreshed.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptCharacter.h"
#include "game/dialogue/DialogueScriptMetadata.h"
#include "game/dialogue/DialogueScriptTrigger.h"

namespace DM {

class DialogueTest : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueTest, Engine::MonoBehaviour)
public:
    std::shared_ptr<DialogueManager> dialogueManager;
    // Every member, in ascending order.
    std::vector<DialogueScriptTrigger> triggers;
    std::vector<DialogueScriptCharacter> characters;

    // The panel's button texts.
    static Engine::String TriggerButtonText(DialogueScriptTrigger trigger);
    static Engine::String EnableButtonText(DialogueScriptCharacter character);
    static Engine::String DisableButtonText(DialogueScriptCharacter character);

    void OnGUI();
    void OnScriptTriggered(std::shared_ptr<DialogueScriptMetadata> script);

protected:
    void Awake() override;
};

} // namespace DM
