/*
 * Runs a dialogue manager by hand, in a closed loop. Awake creates the manager, subscribes to its
 * script event and copies the lists that the buttons are drawn from. OnGUI turns clicks into
 * manager calls, and a script the manager raises comes back through OnScriptTriggered, which
 * reports it to the same manager as done. OnGUI and OnScriptTriggered use the manager unchecked,
 * so Awake must have run before either.
 */
#include "game/dialogue/DialogueTest.h"

#include "engine/core/Debug.h"
#include "engine/core/Rect.h"
#include "engine/ui/GUI.h"

namespace DM {

ENGINE_DEFINE_TYPE(DialogueTest, "DM") { type.Receiver("OnGUI", &DialogueTest::OnGUI); }

void DialogueTest::Awake() {
    dialogueManager = std::make_shared<DialogueManager>();
    dialogueManager->Initialize();
    // Held weakly: the manager belongs to this component, not the other way round.
    std::weak_ptr<DialogueTest> self = Engine::SharedFrom(this);
    // A strong pointer in the handler would close an ownership cycle from component to manager to
    // handler and back, and neither would be freed. Once the component is gone, lock() gives null
    // and the call does nothing.
    dialogueManager->onScriptEventTriggered += Engine::Delegate<void(std::shared_ptr<DialogueScriptMetadata>)>::Bind(
        this, [self](std::shared_ptr<DialogueScriptMetadata> script) {
            if (auto test = self.lock()) test->OnScriptTriggered(std::move(script));
        });
    const auto allTriggers = AllDialogueScriptTriggers();
    triggers.assign(allTriggers.begin(), allTriggers.end());
    const auto allCharacters = AllDialogueScriptCharacters();
    characters.assign(allCharacters.begin(), allCharacters.end());
}

Engine::String DialogueTest::TriggerButtonText(DialogueScriptTrigger trigger) { return "Trigger " + DM::ToString(trigger); }

Engine::String DialogueTest::EnableButtonText(DialogueScriptCharacter character) {
    return "Enable " + DM::ToString(character);
}

Engine::String DialogueTest::DisableButtonText(DialogueScriptCharacter character) {
    return "Disable " + DM::ToString(character);
}

void DialogueTest::OnGUI() {
    using Engine::GUILayout;
    // Every Begin call needs its End, closed from the inside out; a missing one would leave later
    // controls in the wrong group.
    GUILayout::BeginArea(Engine::Rect(0.0f, 0.0f, 500.0f, 500.0f));
    GUILayout::BeginHorizontal();

    GUILayout::BeginVertical();
    for (DialogueScriptTrigger trigger : triggers) {
        if (GUILayout::Button(TriggerButtonText(trigger))) dialogueManager->Trigger(trigger);
    }
    GUILayout::EndVertical();

    GUILayout::BeginVertical();
    for (DialogueScriptCharacter character : characters) {
        GUILayout::BeginHorizontal();
        GUILayout::Label(DM::ToString(character), GUILayout::Width(100.0f));
        if (GUILayout::Button(EnableButtonText(character))) dialogueManager->EnableAccessPoint(character);
        if (GUILayout::Button(DisableButtonText(character))) dialogueManager->DisableAccessPoint(character);
        GUILayout::EndHorizontal();
    }
    GUILayout::EndVertical();

    GUILayout::EndHorizontal();
    GUILayout::EndArea();
}

// The script must not be null. Its id doubles as the event id, and completion comes before the
// refresh so that the refresh runs with this script already counted as played.
void DialogueTest::OnScriptTriggered(std::shared_ptr<DialogueScriptMetadata> script) {
    Engine::Debug::Log("Dialogue test: script \"" + script->id + "\" triggered.");
    dialogueManager->CompleteEvent(script->id);
    dialogueManager->RefreshGameStateEvents();
}

} // namespace DM
