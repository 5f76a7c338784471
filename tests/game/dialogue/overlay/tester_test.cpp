// The overlay tester: loading pasted conversation tables (repeated loads, a
// table that does not parse), playing the chosen conversation on the overlay
// beside the panel, a play during a play, and a conversation that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/dialogue/DialogueOverlayTester.h"
#include "overlay_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace OverlayTests;

// Rows given to Load must follow this column order. In "a,Elder,,One.,Left,SpeakLine," the
// Expression and the Effect are left empty. The closing line break lets the rows be appended
// directly.
const char* const kHeader = "ConversationId,Actor,Expression,Text,Side,Action,Effect\n";

class TesterTest : public OverlayTest {
protected:
    // The tester is built on an inactive object and gets its references before activation, so that
    // its waking code finds them in place. The "stale" option is there only so that a test can see
    // waking remove it. The panel is a child of the tester's object, so hiding the panel leaves
    // the tester itself active.
    void SetUp() override {
        OverlayTest::SetUp();
        MakeOverlay();
        player->gameObject()->SetActive(false);
        auto root = GameObject::New("Tester");
        root->SetActive(false);
        panel = GameObject::New("Panel");
        panel->transform()->SetParent(root->transform(), false);
        tester = root->AddComponent<DM::DialogueOverlayTester>();
        tester->dialogueOverlay = player;
        tester->ui = panel;
        tester->csvTextArea = GameObject::New<Engine::InputField>("Csv")->GetComponent<Engine::InputField>();
        tester->loadButton = GameObject::New<Engine::Button>("Load")->GetComponent<Engine::Button>();
        tester->playButton = GameObject::New<Engine::Button>("Play")->GetComponent<Engine::Button>();
        tester->conversationsDropdown = GameObject::New<Engine::Dropdown>("Ids")->GetComponent<Engine::Dropdown>();
        tester->conversationsDropdown->AddOptions({"stale"});
        root->SetActive(true);
        Step();
    }

    // Goes through the button's event, so it also covers the tester's hookup to the button.
    void Load(const std::string& rows) {
        tester->csvTextArea->text(String(std::string(kHeader) + rows));
        tester->loadButton->onClick().Invoke();
    }
    std::vector<std::string> Options() const {
        std::vector<std::string> out;
        for (const auto& option : tester->conversationsDropdown->options()) out.push_back(option.text.str());
        return out;
    }
    // The index counts within the options of the last load, not within all stored conversations.
    void Play(int32_t index) {
        tester->conversationsDropdown->value(index);
        InFrame([this] { tester->playButton->onClick().Invoke(); });
    }
    // Both halves are needed: the panel must be back and the overlay object switched off.
    bool Idle() const { return panel->activeSelf() && !player->gameObject()->activeSelf(); }
    // Presses through whatever plays until the tester is idle again.
    void PlayOut(int limit = 3000) {
        // The limit turns a play that never ends into a failed expectation instead of an endless
        // loop. Submit is pressed only while the box waits, so no line is cut short in its reveal.
        for (int frames = 0; !Idle() && frames < limit; ++frames) {
            if (box && box->isWaitingToAdvance()) Submit();
            Step();
        }
        EXPECT_TRUE(Idle());
    }

    Testing::LogCapture log;
    Ref<GameObject> panel;
    Ref<DM::DialogueOverlayTester> tester;
};

TEST_F(TesterTest, WakingClearsTheDropdownAndBlankTextLoadsNothing) {
    EXPECT_TRUE(Options().empty());
    tester->csvTextArea->text(" \n\t ");
    tester->loadButton->onClick().Invoke();
    EXPECT_TRUE(Options().empty());
    EXPECT_EQ(tester->conversations.Count(), 0);
}

TEST_F(TesterTest, TheDropdownListsTheLastLoadWhileEarlierConversationsStayStored) {
    Load("a,Elder,,One.,Left,SpeakLine,\nb,Smith,,Two.,Right,SpeakLine,\n");
    EXPECT_EQ(Options(), (std::vector<std::string>{"a", "b"}));
    // The second table shares only b with the first, so the stored ids become a, b and c, while
    // the dropdown shows just b and c.
    Load("b,Smith,,Two again.,Right,SpeakLine,\nc,Elder,,Three.,Left,SpeakLine,\n");
    EXPECT_EQ(Options(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(tester->conversations.Count(), 3) << "one entry per id; the first load's a stays";
    EXPECT_EQ((*tester->conversations.Get("b")->lines)[0].text, "Two again.") << "the later load replaces";
}

TEST_F(TesterTest, ATableThatDoesNotParseLeavesTheDropdownAsItWas) {
    Load("a,Elder,,One.,Left,SpeakLine,\n");
    tester->csvTextArea->text("no header at all\n,,,\n");
    // Called directly and not through the button's event, so the exception comes straight to the
    // assertion.
    EXPECT_ANY_THROW(tester->OnLoadClicked());
    EXPECT_EQ(Options(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(tester->conversations.Count(), 1);
}

TEST_F(TesterTest, PlayingHidesThePanelShowsTheOverlayAndRestoresBothAtTheEnd) {
    Load("a,Elder,,Hello.,Left,JoinConversation,\na,Elder,,Bye.,Left,SpeakLine,\n");
    Play(0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Playing the conversation a."));
    PlayOut();
    EXPECT_FALSE(player->IsPlayingConversation());
}

TEST_F(TesterTest, APlayDuringAPlaySkipsTheRunningOneAndStartsTheChosenOne) {
    // The two rows with the id a form one conversation of two lines, so b is option 1.
    Load("a,Elder,,First.,Left,JoinConversation,\na,Elder,,Still first.,Left,SpeakLine,\n"
         "b,Smith,,Second.,Right,JoinConversation,\n");
    Play(0);
    // Waits for a line in mid-reveal, so that the second play interrupts a conversation that is
    // really running.
    StepTo([&] { return box->isRevealingText(); });
    Play(1);
    // The text is compared as well, because a revealing box alone could still belong to the first
    // conversation.
    StepTo([&] { return box->plainText == "Second." && box->isRevealingText(); });
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    PlayOut();
}

TEST_F(TesterTest, AFailedConversationStillRestoresThePanelAndTheFailureIsLogged) {
    Load("a,Nobody,,Who?,Left,JoinConversation,\n");
    Play(0);
    // No Submit is pressed here: the failure alone has to bring the panel back.
    StepTo([&] { return Idle(); });
    EXPECT_GE(log.ErrorCount(), 1) << "the failure reaches the log";
    EXPECT_FALSE(player->IsPlayingConversation());
}

} // namespace
