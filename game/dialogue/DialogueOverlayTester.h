#pragma once
// DialogueOverlayTester: a developer panel for trying conversations without
// the story: paste conversation-table text, load it, pick a conversation and
// play it on the overlay placed beside the panel. The overlay is a scene
// object: it is active only while a conversation plays, and the panel hides
// meanwhile.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/dialogue/DialogueParser.h"

namespace Engine {
class Button;
class Dropdown;
class InputField;
} // namespace Engine

namespace DM {

class DialogueData;
class DialogueOverlayController;

class DialogueOverlayTester : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueOverlayTester, Engine::MonoBehaviour)
public:
    DialogueOverlayTester() = default;

    Engine::Ref<DialogueOverlayController> dialogueOverlay;
    // Children
    Engine::Ref<Engine::GameObject> ui;
    Engine::Ref<Engine::InputField> csvTextArea;
    Engine::Ref<Engine::Button> loadButton;
    // The conversation ids of the last load.
    Engine::Ref<Engine::Dropdown> conversationsDropdown;
    Engine::Ref<Engine::Button> playButton;

    // Every conversation loaded so far, by id.
    DialogueParser::Conversations conversations;

    // Parses the pasted table; a parse failure propagates and leaves the
    // dropdown as it was.
    void OnLoadClicked();
    DialogueParser::Conversations LoadConversationsFromCSVData(const Engine::String& text);
    // Plays the chosen conversation (skipping one that plays). Started, not awaited.
    void onPlayClicked();
    Engine::Task<> PlayChosen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
