/*
 * Opens and closes the box, shows the speaker's name and types out a line letter by letter.
 * SetText must finish first: it lays out and centres the line, stores its length and hides it.
 * BeginRevealingText then raises the label's maxVisibleCharacters, which serves as the shared
 * progress counter, so FullyRevealText can change it from outside and the typing loop sees the new
 * value. Once the typing is done, the box waits for Advance to clear isWaitingToAdvance_.
 */
#include "game/dialogue/DialogueBox.h"

#include <string_view>

#include "engine/async/Waits.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "engine/textmesh/TMP_RichText.h"
#include "engine/textmesh/TextAlignmentOptions.h"
#include "game/core/SoundController.h"
#include "game/dialogue/DialogueAnimation.h"
#include "kelmo/localization/Localizer.h"

namespace DM {

using Engine::Animator;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(DialogueBox, "DM") {
    type.Requires<Engine::Animator>();
    type.Field("textTone", &DialogueBox::textTone);
    type.Field("leftSpeakerName", &DialogueBox::leftSpeakerName);
    type.Field("leftSpeakerNameText", &DialogueBox::leftSpeakerNameText);
    type.Field("rightSpeakerName", &DialogueBox::rightSpeakerName);
    type.Field("rightSpeakerNameText", &DialogueBox::rightSpeakerNameText);
    type.Field("dialogueText", &DialogueBox::dialogueText);
}

namespace {

int32_t OpenHash() {
    static const int32_t hash = Animator::StringToHash(DialogueBox::OpenTrigger);
    return hash;
}
int32_t CloseHash() {
    static const int32_t hash = Animator::StringToHash(DialogueBox::CloseTrigger);
    return hash;
}
int32_t WaitingHash() {
    static const int32_t hash = Animator::StringToHash(DialogueBox::WaitingBool);
    return hash;
}

} // namespace

void DialogueBox::Awake() {
    animator = GetComponent<Animator>();
    plainText = "";
    plainLetters_.clear();
    textLength = 0;
    isOpen_ = false;
    isRevealingText_ = false;
    isWaitingToAdvance_ = false;
    if (dialogueText) textRect = dialogueText->GetComponent<Engine::RectTransform>();
}

Task<> DialogueBox::Open() {
    // The flag flips when the animation starts, not when it ends; Close does the same.
    isOpen_ = true;
    animator->SetTrigger(OpenHash());
    Task<> finished = WaitForAnimationToFinish();
    co_await finished;
}

Task<> DialogueBox::Close() {
    isOpen_ = false;
    animator->SetTrigger(CloseHash());
    Task<> finished = WaitForAnimationToFinish();
    co_await finished;
}

Task<> DialogueBox::SetSpeaker(String name, bool onRight) {
    const Engine::Ref<Engine::GameObject> hidden = onRight ? leftSpeakerName : rightSpeakerName;
    const Engine::Ref<Engine::GameObject> shown = onRight ? rightSpeakerName : leftSpeakerName;
    const Engine::Ref<Engine::TMP_Text> label = onRight ? rightSpeakerNameText : leftSpeakerNameText;
    hidden->SetActive(false);
    Task<String> localizing = Kelmo::Localizer::GetString(name);
    const String localized = co_await localizing;
    label->text(localized);
    // Activated after the label has its localized name, so turning this side on does not bring up
    // an older one.
    shown->SetActive(true);
}

Task<> DialogueBox::SetText(String text) {
    Task<String> localizing = Kelmo::Localizer::GetString(text);
    const String localized = co_await localizing;

    // Holds the characters without rich text tags, so that the visible count can serve as an index
    // into it.
    plainLetters_ = Engine::ParseRichText(localized, dialogueText->richText()).characters;
    dialogueText->text(localized);
    plainText = dialogueText->GetParsedText();
    // The line has to be fully visible while its height is measured; it is hidden again at the
    // end.
    dialogueText->maxVisibleCharacters(AllVisible);

    Engine::Vector2 top = textRect->offsetMax();
    top.y = 0.0f;
    // Removes the inset left by the previous line, which would otherwise distort this measurement.
    textRect->offsetMax(top);
    dialogueText->ForceMeshUpdate();
    dialogueText->alignment(Engine::TextAlignmentOptions::TopLeft);
    const float renderedHeight = dialogueText->renderedHeight();
    top = textRect->offsetMax();
    // Centres the top-aligned text by moving the top edge. A rect of 200 with text of 120 gives
    // -40: the text starts 40 lower and leaves 40 below it. Text taller than the rect gives a
    // positive value and moves the edge up.
    top.y = (textRect->rect().height() - renderedHeight) * -0.5f;
    textRect->offsetMax(top);

    textLength = dialogueText->textInfo().characterCount;
    dialogueText->maxVisibleCharacters(0);
}

Task<> DialogueBox::BeginRevealingText() {
    isRevealingText_ = true;
    float accumulator = 0.0f;
    while (IsAlive() && visibleCount() < textLength) {
        accumulator += Engine::Time::deltaTime();
        // Time too short for a letter carries over to the next frame. At a rate of 30, for
        // example, 0.02 s gives 0.6 and so none, while 0.11 s gives 3.3 and so three; the
        // remainder is then dropped by the reset.
        const int32_t due = Engine::Mathf::FloorToInt(CharactersPerSecond * accumulator);
        if (due > 0) {
            accumulator = 0.0f;
            for (int32_t i = 0; i < due; ++i) {
                // Read before the count goes up, while the count is still the index of the letter
                // about to appear.
                const char32_t letter = PlainAt(visibleCount());
                dialogueText->maxVisibleCharacters(visibleCount() + 1);
                SoundController::I().PlayOneShot(textTone);
                const int32_t shown = visibleCount();
                float pause = 0.0f;
                // shown is now the index of the following letter, so a marker causes its pause
                // before its first character appears. Punctuation that ends the line gets no pause
                // here, as the wait after the loop follows anyway.
                if (IsPunctuation(letter) && shown < textLength)
                    pause = IsTerminalPunctuation(letter) ? LongPause : CommaPause;
                else if (shown < textLength - 2 && MarkerAt(shown))
                    pause = LongPause;
                if (pause > 0.0f) {
                    Engine::WaitForSeconds pausing(pause);
                    co_await pausing;
                    // Drops the letters still due in this batch, so they don't appear in a burst
                    // after the pause, and reaches the IsAlive check before the label is used
                    // again.
                    break;
                }
                // A long frame can make more letters due than are left, such as five due with two
                // remaining.
                if (shown >= textLength) break;
            }
        }
        // The box may have been destroyed while the coroutine was suspended, so this is tested
        // after a wait before its label or animator is used.
        if (!IsAlive()) co_return;
        Engine::NextFrame nextFrame;
        co_await nextFrame;
    }
    if (!IsAlive()) co_return;
    isRevealingText_ = false;

    Engine::WaitForSeconds settle(AfterRevealPause);
    co_await settle;
    if (!IsAlive()) co_return;
    // Set only after the settling pause, so an Advance called during typing does not skip the wait
    // below.
    isWaitingToAdvance_ = true;
    animator->SetBool(WaitingHash(), true);
    // Reading the flags of a destroyed box is safe: this frame keeps its memory.
    Engine::WaitUntil advanced([this] { return !isWaitingToAdvance_ || !IsAlive(); });
    co_await advanced;
    if (!IsAlive()) co_return;
    animator->SetBool(WaitingHash(), false);
}

// Does not stop the coroutine: the loop ends at its next check and then goes on to the settling
// pause and the wait for Advance. A punctuation pause already running is finished first.
void DialogueBox::FullyRevealText() {
    isRevealingText_ = false;
    dialogueText->maxVisibleCharacters(AllVisible);
}

// Only the label is emptied; plainText, plainLetters_ and textLength keep the last line until the
// next SetText.
void DialogueBox::ClearText() { dialogueText->text(""); }

void DialogueBox::Advance() { isWaitingToAdvance_ = false; }

bool DialogueBox::IsTerminalPunctuation(char32_t c) noexcept {
    return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026';
}

bool DialogueBox::IsPunctuation(char32_t c) noexcept { return c == U',' || IsTerminalPunctuation(c); }

Task<> DialogueBox::WaitForAnimationToFinish() { return DialogueAnimation::WaitForAnimationToFinish(animator); }

char32_t DialogueBox::PlainAt(int32_t index) const noexcept {
    // An index outside the text gives 0, which is not punctuation and so causes no pause.
    if (index < 0 || static_cast<std::size_t>(index) >= plainLetters_.size()) return 0;
    return plainLetters_[static_cast<std::size_t>(index)];
}

bool DialogueBox::MarkerAt(int32_t index) const noexcept {
    const std::u32string_view marker = PauseMarker;
    // The whole marker must fit in the remaining text. The test also keeps substr from throwing,
    // which would end the program in a noexcept function.
    if (index < 0 || static_cast<std::size_t>(index) + marker.size() > plainLetters_.size()) return false;
    return std::u32string_view(plainLetters_).substr(static_cast<std::size_t>(index), marker.size()) == marker;
}

int32_t DialogueBox::visibleCount() const { return dialogueText->maxVisibleCharacters(); }

} // namespace DM
