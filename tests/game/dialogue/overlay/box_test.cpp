// The dialogue box frame by frame: letters revealed per frame at 60 and 30
// frames a second, the pauses after punctuation and before the marker, tags
// that never show one letter at a time, the wait to advance, the name plates
// and the vertical centring of the laid-out text.
#include <string>
#include <vector>

#include "overlay_fixture.h"

namespace OverlayTests {
namespace {

class BoxTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        MakeOverlay();
        Step();
    }

    int Visible() const { return box->dialogueText->maxVisibleCharacters(); }

    // The visible count after the call, then after each frame, until the
    // reveal has ended (at most `frames` frames).
    std::vector<int> Reveal(const char* text, int frames) {
        Task<> prepared = box->SetText(text);
        EXPECT_TRUE(prepared.IsCompletedSuccessfully());
        revealing = box->BeginRevealingText();
        std::vector<int> counts{Visible()};
        for (int i = 0; i < frames && box->isRevealingText(); ++i) {
            Step();
            if (box->isRevealingText()) counts.push_back(Visible());
        }
        return counts;
    }

    // Lets the reveal reach its wait, then advances past it.
    void Finish() {
        StepTo([&] { return box->isWaitingToAdvance(); });
        box->Advance();
        StepTo([&] { return revealing.IsCompleted(); });
    }

    Task<> revealing;
};

TEST_F(BoxTest, RevealsLettersPerFrameAsTheAccumulatedTimeAllows) {
    struct Case {
        const char* name;
        double frameTime;
        const char* text;
        std::vector<int> counts;  // after the call, then after each frame while revealing
    } cases[] = {
        // floor(75 x 1/60) = 1: one letter a frame, the remainder dropped each time.
        {"60 fps", 1.0 / 60.0, "abcdefg", {1, 2, 3, 4, 5, 6, 7}},
        // floor(75 x 1/30) = 2.
        {"30 fps", 1.0 / 30.0, "abcdefg", {2, 4, 6, 7}},
        // 1/120 s adds 0.625 letters: every other frame one letter, the rest kept.
        {"120 fps", 1.0 / 120.0, "abcd", {0, 1, 1, 2, 2, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Time::frameTime(c.frameTime);
        Step();  // the frame time now counts for the call's own frame
        EXPECT_EQ(Reveal(c.text, 50), c.counts);
        EXPECT_FALSE(box->isRevealingText());
        Finish();
    }
}

TEST_F(BoxTest, PunctuationPausesEndTheBatchWithoutCatchingUp) {
    const int comma = FramesFor(DialogueBox::CommaPause);      // 9 frames
    const int stop = FramesFor(DialogueBox::LongPause);         // 27 frames
    auto held = [](int count, int frames) { return std::vector<int>(static_cast<std::size_t>(frames), count); };
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> counts;
    } cases[] = {
        // The pause starts with the comma shown; the next letter comes the frame after it ends.
        {"comma", "ab,cd", join({{1, 2, 3}, held(3, comma), {4, 5}})},
        {"full stop", "ab.cd", join({{1, 2, 3}, held(3, stop), {4, 5}})},
        {"exclamation", "a!b", join({{1, 2}, held(2, stop), {3}})},
        {"question", "a?b", join({{1, 2}, held(2, stop), {3}})},
        {"ellipsis character", "a\u2026b", join({{1, 2}, held(2, stop), {3}})},
        {"no pause after the last letter", "ab.", {1, 2, 3}},
        // The marker pauses before it; each of its full stops then pauses too.
        {"marker", "No...yes",
         join({{1, 2}, held(2, stop), {3}, held(3, stop), {4}, held(4, stop), {5}, held(5, stop), {6, 7, 8}})},
        // Tags are not letters: "<b>" and "</b>" are never revealed one by one.
        {"tags", "<b>Hi</b>, you", join({{1, 2, 3}, held(3, comma), {4, 5, 6, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step();
        EXPECT_EQ(Reveal(c.text, 300), c.counts);
        Finish();
    }
}

TEST_F(BoxTest, APauseAt30FramesASecondDropsTheRestOfItsBatch) {
    Engine::Time::frameTime(1.0 / 30.0);
    Step();
    // Two letters are due each frame. The comma opens the second batch, so
    // that batch's other letter is dropped, and nothing is caught up later.
    const int comma = FramesFor(DialogueBox::CommaPause, 1.0 / 30.0);  // 5 frames
    std::vector<int> expected{2};
    expected.insert(expected.end(), static_cast<std::size_t>(1 + comma), 3);
    expected.push_back(5);
    expected.push_back(7);
    EXPECT_EQ(Reveal("ab,cdef", 50), expected);
    EXPECT_EQ(Letters(), 7) << "one tone per letter";
    Finish();
}

TEST_F(BoxTest, AfterTheRevealTheBoxPausesThenWaitsForTheAdvance) {
    Step();
    Task<> prepared = box->SetText("Hi");
    revealing = box->BeginRevealingText();
    Step();  // the last letter
    EXPECT_EQ(Visible(), 2);
    EXPECT_TRUE(box->isRevealingText());
    Step();  // the reveal ends; the 0.15 s pause begins
    EXPECT_FALSE(box->isRevealingText());
    EXPECT_FALSE(box->isWaitingToAdvance());
    const int pause = FramesFor(DialogueBox::AfterRevealPause);
    Step(pause - 1);
    EXPECT_FALSE(box->isWaitingToAdvance());
    Step();
    EXPECT_TRUE(box->isWaitingToAdvance());
    EXPECT_TRUE(box->animator->GetBool(DialogueBox::WaitingBool));
    Step(10);
    EXPECT_FALSE(revealing.IsCompleted()) << "waits as long as nobody advances";
    box->Advance();
    Step();
    EXPECT_TRUE(revealing.IsCompletedSuccessfully());
    EXPECT_FALSE(box->animator->GetBool(DialogueBox::WaitingBool));
}

TEST_F(BoxTest, AnEmptyLineWaitsToAdvanceAfterThePause) {
    Step();
    Task<> prepared = box->SetText("");
    EXPECT_EQ(box->textLength, 0);
    revealing = box->BeginRevealingText();
    EXPECT_FALSE(box->isRevealingText()) << "nothing to reveal";
    Step(FramesFor(DialogueBox::AfterRevealPause));
    EXPECT_TRUE(box->isWaitingToAdvance());
    EXPECT_EQ(Letters(), 0);
}

TEST_F(BoxTest, FullyRevealingEndsTheRevealAtItsNextStep) {
    Step();
    Task<> prepared = box->SetText("A long line, with a pause.");
    revealing = box->BeginRevealingText();
    Step(2);
    box->FullyRevealText();
    EXPECT_FALSE(box->isRevealingText());
    EXPECT_EQ(Visible(), DialogueBox::AllVisible);
    const int letters = Letters();
    Step();
    EXPECT_EQ(Letters(), letters) << "no letter after the reveal was ended";
    Step(FramesFor(DialogueBox::AfterRevealPause));
    EXPECT_TRUE(box->isWaitingToAdvance());
}

TEST_F(BoxTest, TheTextIsLaidOutWholeAndCentredFromItsRenderedHeight) {
    // The text rectangle is 400 x 100; a 10-point line is 12 high, a letter 5
    // wide, so 80 letters make a line.
    const std::string wrapped(170, 'x');
    struct Case {
        std::string text;
        int letters;
        const char* plain;
        float offset;  // (100 - lines x 12) x -0.5
    } cases[] = {
        {"One line", 8, "One line", -44.0f},
        {"First <b>line</b><br>second", 17, "First line\nsecond", -38.0f},
        {wrapped, 170, wrapped.c_str(), -32.0f},
        {"", 0, "", -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Task<> prepared = box->SetText(String(c.text));
        ASSERT_TRUE(prepared.IsCompletedSuccessfully());
        EXPECT_EQ(box->textLength, c.letters);
        EXPECT_EQ(box->plainText, c.plain);
        EXPECT_EQ(Visible(), 0) << "laid out, then hidden";
        EXPECT_EQ(box->dialogueText->alignment(), Engine::TextAlignmentOptions::TopLeft);
        EXPECT_FLOAT_EQ(box->textRect->offsetMax().y, c.offset);
        EXPECT_EQ(box->dialogueText->text(), String(c.text)) << "the shown text keeps its tags";
    }
}

TEST_F(BoxTest, OnlyOneNamePlateShowsAtATime) {
    Task<> right = box->SetSpeaker("Smith", true);
    EXPECT_TRUE(box->rightSpeakerName->activeSelf());
    EXPECT_FALSE(box->leftSpeakerName->activeSelf());
    EXPECT_EQ(box->rightSpeakerNameText->text(), "Smith");
    Task<> left = box->SetSpeaker("Elder", false);
    EXPECT_TRUE(box->leftSpeakerName->activeSelf());
    EXPECT_FALSE(box->rightSpeakerName->activeSelf());
    EXPECT_EQ(box->leftSpeakerNameText->text(), "Elder");
}

TEST_F(BoxTest, OpeningAndClosingWaitForTheAnimatorClip) {
    Task<> opening;
    InFrame([&] { opening = box->Open(); });
    EXPECT_TRUE(box->isOpen());
    // 0.01 s (1 frame), then the 0.2 s clip less 0.01 s.
    EXPECT_EQ(StepTo([&] { return opening.IsCompleted(); }), 1 + FramesFor(kBoxClip - 0.01f));
    Task<> closing;
    InFrame([&] { closing = box->Close(); });
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(StepTo([&] { return closing.IsCompleted(); }), 1 + FramesFor(kBoxClip - 0.01f));

    // An animator without a controller plays no clip: 0.01 s, then 0.1 s.
    box->animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>());
    Task<> bare;
    InFrame([&] { bare = box->WaitForAnimationToFinish(); });
    EXPECT_EQ(StepTo([&] { return bare.IsCompleted(); }), 1 + FramesFor(0.1f));
}

TEST_F(BoxTest, PunctuationIsTheCommaAndTerminalMarks) {
    for (char32_t c : {U'.', U'!', U'?', U'\u2026'}) {
        EXPECT_TRUE(DialogueBox::IsTerminalPunctuation(c));
        EXPECT_TRUE(DialogueBox::IsPunctuation(c));
    }
    EXPECT_FALSE(DialogueBox::IsTerminalPunctuation(U','));
    EXPECT_TRUE(DialogueBox::IsPunctuation(U','));
    for (char32_t c : {U';', U':', U'-', U'a', U' ', char32_t{0}}) EXPECT_FALSE(DialogueBox::IsPunctuation(c));
}

} // namespace
} // namespace OverlayTests
