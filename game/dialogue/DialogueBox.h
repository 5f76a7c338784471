#pragma once
// DialogueBox: the speech box of the conversation overlay. It shows the
// speaker on one of two name plates, lays a line out (centred vertically in
// the box from its rendered height) and reveals it letter by letter, with a
// tone per letter and pauses after punctuation, then waits for the player.
//
// Reveal: each frame adds the frame time (scaled) to an accumulator; n =
// floor(75 x accumulator) letters are due. A positive n empties the
// accumulator (the remainder is dropped, so 60 frames a second reveal one
// letter a frame and 30 two). A pause, after a comma (0.15 s), after '.', '!',
// '?' or U+2026 (0.45 s), or before the marker "..." (0.45 s), ends the
// frame's batch; nothing is caught up after it. No pause follows the last
// letter. Letters are taken from the line without its rich-text tags,
// stripped by the text component's own rules, so tags are never revealed one
// letter at a time; a position past that text counts as no punctuation.
//
// The player's advance step (on the overlay's controller) changes only the
// flags and the visible-letter limit, which the reveal reads at its next step.
// A reveal, or a wait to advance, whose box is destroyed ends quietly.
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/RectTransform.h"

namespace DM {

class DialogueBox : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueBox, Engine::MonoBehaviour)
public:
    static constexpr float CharactersPerSecond = 75.0f;
    static constexpr float CommaPause = 0.15f;
    static constexpr float LongPause = 0.45f;
    // The 0.15 s between the end of a reveal and the wait to advance.
    static constexpr float AfterRevealPause = 0.15f;
    // Three letters that are preceded by a long pause.
    static constexpr const char32_t* PauseMarker = U"...";
    // The visible-letter limit that shows the whole text.
    static constexpr int32_t AllVisible = 99999;
    // Animator parameters: the open and close triggers (shared with the
    // overlay view) and the waiting bool.
    static constexpr const char* OpenTrigger = "Open";
    static constexpr const char* CloseTrigger = "Close";
    static constexpr const char* WaitingBool = "Waiting";

    DialogueBox() = default;

    // Serialized.
    Engine::String textTone;  // sound event path, played once per revealed letter
    // Serialized ("Children").
    Engine::Ref<Engine::GameObject> leftSpeakerName;
    Engine::Ref<Engine::TMP_Text> leftSpeakerNameText;
    Engine::Ref<Engine::GameObject> rightSpeakerName;
    Engine::Ref<Engine::TMP_Text> rightSpeakerNameText;
    Engine::Ref<Engine::TMP_Text> dialogueText;

    bool isOpen() const noexcept { return isOpen_; }
    void isOpen(bool value) noexcept { isOpen_ = value; }
    bool isRevealingText() const noexcept { return isRevealingText_; }
    void isRevealingText(bool value) noexcept { isRevealingText_ = value; }
    bool isWaitingToAdvance() const noexcept { return isWaitingToAdvance_; }
    void isWaitingToAdvance(bool value) noexcept { isWaitingToAdvance_ = value; }

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::RectTransform> textRect;
    Engine::String plainText;
    int32_t textLength = 0;

    Engine::Task<> Open();
    Engine::Task<> Close();
    // Shows the localised name on the right plate (hiding the left) or the reverse.
    Engine::Task<> SetSpeaker(Engine::String name, bool onRight);
    // Lays the localised line out, fully, then hides every letter.
    Engine::Task<> SetText(Engine::String text);
    // Reveals the prepared line and completes once the player has advanced.
    Engine::Task<> BeginRevealingText();
    void FullyRevealText();
    void ClearText();
    void Advance();

    static bool IsTerminalPunctuation(char32_t c) noexcept;
    static bool IsPunctuation(char32_t c) noexcept;

    Engine::Task<> WaitForAnimationToFinish();

protected:
    void Awake() override;

private:
    // The letter of the plain text at `index`; 0 past its end.
    char32_t PlainAt(int32_t index) const noexcept;
    bool MarkerAt(int32_t index) const noexcept;
    int32_t visibleCount() const;

    bool isOpen_ = false;
    bool isRevealingText_ = false;
    bool isWaitingToAdvance_ = false;
    // plainText by letter, as the text component counts them.
    std::u32string plainLetters_;
};

} // namespace DM
