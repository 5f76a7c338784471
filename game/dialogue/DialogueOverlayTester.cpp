/*
 * Turns pasted table text into conversations and plays the one picked in the dropdown. Two button
 * listeners, attached while the component is enabled, drive it. Loading parses the text, merges
 * the result into the conversations dictionary and refills the dropdown with the ids; playing uses
 * the selected option's text as the key back into that dictionary, so it depends on an earlier
 * load. During playback the panel is hidden and the overlay shown, and both are switched back when
 * the conversation ends or fails.
 */
#include "game/dialogue/DialogueOverlayTester.h"

#include <cctype>
#include <exception>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/DialogueOverlayController.h"

namespace DM {

ENGINE_DEFINE_TYPE(DialogueOverlayTester, "DM") {
    type.Field("dialogueOverlay", &DialogueOverlayTester::dialogueOverlay);
    type.Field("ui", &DialogueOverlayTester::ui);
    type.Field("csvTextArea", &DialogueOverlayTester::csvTextArea);
    type.Field("loadButton", &DialogueOverlayTester::loadButton);
    type.Field("conversationsDropdown", &DialogueOverlayTester::conversationsDropdown);
    type.Field("playButton", &DialogueOverlayTester::playButton);
}

namespace {
using Listener = Engine::Delegate<void()>;

// Empty text counts as blank. The cast matters because isspace is undefined for a negative char,
// which bytes of non-ASCII text can be.
bool IsBlank(const Engine::String& text) {
    for (char c : text.str())
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}
} // namespace

void DialogueOverlayTester::Awake() {
    conversations = DialogueParser::Conversations();
    if (conversationsDropdown) conversationsDropdown->ClearOptions();
}

void DialogueOverlayTester::OnEnable() {
    if (loadButton) loadButton->onClick().AddListener(Listener(this, &DialogueOverlayTester::OnLoadClicked));
    if (playButton) playButton->onClick().AddListener(Listener(this, &DialogueOverlayTester::onPlayClicked));
}

void DialogueOverlayTester::OnDisable() {
    // Removal works by building a delegate for the same object and method, so these pairs must
    // match the ones in OnEnable.
    if (loadButton) loadButton->onClick().RemoveListener(Listener(this, &DialogueOverlayTester::OnLoadClicked));
    if (playButton) playButton->onClick().RemoveListener(Listener(this, &DialogueOverlayTester::onPlayClicked));
}

DialogueParser::Conversations DialogueOverlayTester::LoadConversationsFromCSVData(const Engine::String& text) {
    return DialogueParser::ParseDialogueDataFromCSV(text);
}

void DialogueOverlayTester::OnLoadClicked() {
    const Engine::String text = csvTextArea->text();
    if (IsBlank(text)) return;
    // Parsed whole before anything changes, so a failure keeps the old options.
    DialogueParser::Conversations loaded = LoadConversationsFromCSVData(text);
    std::vector<Engine::String> ids;
    for (const auto& entry : loaded) {
        ids.push_back(entry.Key);
        // An id loaded again replaces its earlier conversation; ids from earlier loads stay in the
        // dictionary although the dropdown no longer offers them.
        conversations[entry.Key] = entry.Value;
    }
    conversationsDropdown->ClearOptions();
    conversationsDropdown->AddOptions(ids);
}

void DialogueOverlayTester::onPlayClicked() { Engine::FireAndForget(PlayChosen()); }

Engine::Task<> DialogueOverlayTester::PlayChosen() {
    const auto& options = conversationsDropdown->options();
    const int32_t index = conversationsDropdown->value();
    // A load without any ids leaves the dropdown empty, and then Play ends here.
    if (options.empty() || index < 0 || index >= static_cast<int32_t>(options.size())) co_return;
    const Engine::String id = options[static_cast<size_t>(index)].text;
    if (!conversations.ContainsKey(id)) co_return;
    std::shared_ptr<DialogueData> data = conversations[id];

    // The skip is awaited and one more frame passes before the new conversation is started on the
    // same overlay.
    if (dialogueOverlay->IsPlayingConversation()) {
        Engine::Task<> skip = dialogueOverlay->SkipConversation();
        co_await skip;
        Engine::NextFrame nextFrame;
        co_await nextFrame;
    }
    Engine::Debug::Log("Playing the conversation " + id + ".");
    dialogueOverlay->gameObject()->SetActive(true);
    ui->SetActive(false);
    // Holding the exception lets success and failure share the cleanup below.
    std::exception_ptr failure;
    try {
        Engine::Task<> play = dialogueOverlay->PlayConversation(data);
        co_await play;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed conversation leaves nothing behind: the panel comes back and the
    // overlay (with its input-disable request) goes; the failure is still raised.
    if (ui) ui->SetActive(true);
    // Playback can last many frames, so both references are tested again before use.
    if (dialogueOverlay) dialogueOverlay->gameObject()->SetActive(false);
    if (failure) std::rethrow_exception(failure);
}

} // namespace DM
