// The tutorial framework (phases stepped one at a time, conversations shown
// on a freshly loaded overlay that never stays behind) and the two tutorial
// prompts (the point prompt's input gate, the hint following the device).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/dialogue/TutorialController.h"
#include "game/dialogue/TutorialPhase.h"
#include "game/dialogue/TutorialPointPrompt.h"
#include "game/dialogue/TutorialPrompt.h"
#include "overlay_fixture.h"

namespace OverlayTests {
namespace {

using DM::TutorialController;
using DM::TutorialPhase;
using Journal = std::shared_ptr<std::vector<std::string>>;

// Counts its Init calls, so a test can tell that it ran exactly once.
class TestTutorial : public TutorialController {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

// Notes its begin and end; `onBegin` runs inside OnBegin.
class NotingPhase : public TutorialPhase {
public:
    NotingPhase(Journal journal, std::string name) : journal_(std::move(journal)), name_(std::move(name)) {}
    void OnBegin() override {
        journal_->push_back("begin " + name_);
        // Moving on between the two notes makes the nesting visible: whatever NextPhase causes is
        // noted before "begun".
        if (moveOnAtOnce) NextPhase();
        journal_->push_back("begun " + name_);
    }
    void OnEnd() override { journal_->push_back("end " + name_); }
    bool moveOnAtOnce = false;

private:
    Journal journal_;
    std::string name_;
};

class TutorialTest : public OverlayTest {
protected:
    // The component is added to an active object, so Init has already run when SetUp returns,
    // without a frame being stepped.
    void SetUp() override {
        OverlayTest::SetUp();
        tutorial = GameObject::New("Tutorial")->AddComponent<TestTutorial>();
        journal = std::make_shared<std::vector<std::string>>();
    }
    // The phases of a test write to one shared journal, so the order across phases can be compared
    // as a single list.
    std::shared_ptr<NotingPhase> Phase(const char* name) { return std::make_shared<NotingPhase>(journal, name); }
    // The log is not emptied during a test, so this count grows with each step past the end;
    // compare it with the running total.
    int PastLastErrors() const { return log.CountContaining(Engine::LogType::Error, TutorialController::PastLastPhaseError); }

    Testing::LogCapture log;
    Ref<TestTutorial> tutorial;
    Journal journal;
};

TEST_F(TutorialTest, PhasesRunOneAtATimeEachEndingBeforeTheNextBegins) {
    EXPECT_EQ(tutorial->inits, 1) << "Init runs from Awake";
    EXPECT_EQ(tutorial->phaseIndex, -1);
    // Before the first step the index is -1, and asking for the current phase throws instead of
    // giving a null phase.
    EXPECT_THROW(tutorial->currentPhase(), Engine::IndexOutOfRangeException);
    auto a = Phase("a");
    auto b = Phase("b");
    tutorial->SetupPhases(a, b);
    EXPECT_EQ(a->owner, tutorial);
    EXPECT_EQ(b->owner, tutorial);

    tutorial->NextPhase();
    EXPECT_EQ(*journal, (std::vector<std::string>{"begin a", "begun a"})) << "nothing to end the first time";
    EXPECT_EQ(tutorial->currentPhase(), a);
    a->NextPhase();  // the phase's own NextPhase goes through its owner
    EXPECT_EQ(*journal, (std::vector<std::string>{"begin a", "begun a", "end a", "begin b", "begun b"}));
    EXPECT_EQ(tutorial->currentPhase(), b);

    // Emptied so that the expectations below show only what the steps past the last phase add.
    journal->clear();
    tutorial->NextPhase();
    EXPECT_EQ(*journal, std::vector<std::string>{"end b"}) << "the last phase ends, nothing begins";
    EXPECT_EQ(PastLastErrors(), 1);
    // The index has moved from 1 to 2, the number of phases, which marks the end; there is no
    // current phase there either.
    EXPECT_EQ(tutorial->phaseIndex, 2);
    EXPECT_THROW(tutorial->currentPhase(), Engine::IndexOutOfRangeException);

    tutorial->NextPhase();
    EXPECT_EQ(*journal, std::vector<std::string>{"end b"}) << "after the end: no phase ends twice, none begins";
    // The index stays at the phase count instead of running on to 3, while the error is logged
    // once more.
    EXPECT_EQ(tutorial->phaseIndex, 2);
    EXPECT_EQ(PastLastErrors(), 2);
}

TEST_F(TutorialTest, APhaseMovingOnInsideItsOwnBeginEndsBeforeItsBeginReturns) {
    auto a = Phase("a");
    a->moveOnAtOnce = true;
    tutorial->SetupPhases(a, Phase("b"));
    tutorial->NextPhase();
    // NextPhase runs to its end inside a's OnBegin: it ends a, begins b completely and only then
    // returns, so "begun a" comes last. Code placed after NextPhase in an OnBegin therefore runs
    // when the phase has already ended.
    EXPECT_EQ(*journal, (std::vector<std::string>{"begin a", "end a", "begin b", "begun b", "begun a"}));
    EXPECT_EQ(tutorial->phaseIndex, 1);
}

TEST_F(TutorialTest, WithoutPhasesTheFirstStepIsAlreadyPastTheEnd) {
    // With an empty list the first step takes the index from -1 to 0, which already equals the
    // phase count, so the error is logged at once.
    tutorial->SetupPhases(std::vector<std::shared_ptr<TutorialPhase>>{});
    tutorial->NextPhase();
    EXPECT_EQ(PastLastErrors(), 1);
    EXPECT_EQ(tutorial->phaseIndex, 0);

    auto other = GameObject::New("Unset")->AddComponent<TestTutorial>();
    other->NextPhase();
    EXPECT_EQ(PastLastErrors(), 2) << "never set up: no phases either";
}

TEST_F(TutorialTest, EveryEntryMustBeAPhase) {
    auto a = Phase("a");
    // The valid phase stands before the null one and still gets no owner, so a rejected list
    // leaves neither the tutorial nor its phases half set up.
    EXPECT_THROW(tutorial->SetupPhases(std::vector<std::shared_ptr<TutorialPhase>>{a, nullptr}), Engine::ArgumentException);
    EXPECT_EQ(tutorial->phases, nullptr) << "nothing stored";
    EXPECT_FALSE(a->owner);
}

class ShowConvoTest : public TutorialTest {
protected:
    // The base SetUp must come first, as it creates the tutorial that receives the overlay
    // reference. Talk is one line that plays through. Ghostly has a first line whose actor loads
    // and a second whose actor does not, which leaves something to remove after the failure.
    void SetUp() override {
        TutorialTest::SetUp();
        AddOverlayPrefab("Test/Overlay");
        tutorial->dialogueOverlay = Engine::AssetReferenceGameObject(String("Test/Overlay"));
        AddConversation("Test/Conversations/Talk", {Join("Elder", DialogueSideOfScreen::Left, "Listen well.")});
        AddConversation("Test/Conversations/Ghostly", {Join("Elder", DialogueSideOfScreen::Left), Speak("Ghost", "Boo.")});
        service = MakeInputService();
        Step();
    }
    // The factory makes a new data object on each call and holds its own copy of the lines, since
    // it runs long after this method has returned.
    static void AddConversation(const char* address, std::vector<DM::DialogueLineData> lines) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "DM.DialogueDataObj";
        entry.factory = [lines] {
            auto made = Engine::ScriptableObject::CreateInstance<DM::DialogueDataObj>();
            made->data = Conversation(lines);
            return std::shared_ptr<Engine::Object>(made);
        };
        Engine::AssetDatabase::AddAsset(entry);
    }
    // Adds up the holds on the overlay, both conversations and Elder's two assets, so a single
    // comparison with zero shows that none of the five is still held.
    static int DialogueHolds() {
        int holds = 0;
        for (const char* key : {"Test/Overlay", "Test/Conversations/Talk", "Test/Conversations/Ghostly",
                                "Dialogue/Actors/Elder", "Test/ActorPrefabs/Elder"})
            holds += Engine::AssetDatabase::HoldCount(key);
        return holds;
    }
    // Runs the conversation, advancing every line, until the task ends.
    void Run(const Task<>& task) {
        for (int frame = 0; frame < 2000 && !task.IsCompleted(); ++frame) {
            // Looked up again on each frame, because the overlay appears only some time after the
            // task starts and is gone again by its end.
            const auto overlay = Engine::Object::FindObjectOfType<DialogueOverlayView>();
            if (overlay && overlay->dialogueBox->isWaitingToAdvance()) Submit();
            Step();
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so the callers
        // still check the state of the task themselves.
        ASSERT_TRUE(task.IsCompleted());
        Step();  // the overlay's destruction at the end of the frame
    }

    Ref<Kelmo::KelmoInput> service;
};

TEST_F(ShowConvoTest, AConversationPlaysOnAFreshOverlayThatIsRemovedAfterwards) {
    auto phase = Phase("talk");
    // Setting up gives the phase its owner, the tutorial that holds the overlay reference. The
    // phase is never begun here, so ShowConvo does not depend on its being the current one.
    tutorial->SetupPhases(phase);
    Task<> showing = phase->ShowConvo(DM::AssetReferenceDialogueData(String("Test/Conversations/Talk")));
    // A few frames let the loads finish, so the checks below see the overlay while the
    // conversation is still open.
    Step(3);
    EXPECT_TRUE(Engine::Object::FindObjectOfType<DialogueOverlayController>());
    EXPECT_EQ(service->disableRequestCount, 1) << "input is off while the overlay is up";
    Run(showing);
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
    EXPECT_FALSE(Engine::Object::FindObjectOfType<DialogueOverlayController>());
    EXPECT_FALSE(Engine::Object::FindObjectOfType<DialogueActor>(true)) << "the actors went with it";
    EXPECT_EQ(DialogueHolds(), 0) << "the dialogue group is unloaded";
    EXPECT_EQ(service->disableRequestCount, 0);
    EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
}

TEST_F(ShowConvoTest, AFailingActorLoadStillRemovesEverythingAndReachesTheCaller) {
    // The caller holds the task, so the failure is expected there and not in the log, which must
    // stay free of errors.
    Task<> showing = tutorial->ShowConvo(DM::AssetReferenceDialogueData(String("Test/Conversations/Ghostly")));
    Run(showing);
    // An ASSERT, because reading the result below makes sense only for a task that has faulted;
    // Result then throws the stored exception.
    ASSERT_TRUE(showing.IsFaulted());
    EXPECT_THROW(showing.Result(), DM::AssetLoadException);
    EXPECT_FALSE(Engine::Object::FindObjectOfType<DialogueOverlayController>());
    EXPECT_FALSE(Engine::Object::FindObjectOfType<DialogueActor>(true)) << "the actor that did load is gone too";
    EXPECT_EQ(DialogueHolds(), 0);
    EXPECT_EQ(service->disableRequestCount, 0) << "the input-disable request went with the overlay";
    EXPECT_EQ(log.ErrorCount(), 0) << "the failure is the caller's to report";
}

TEST_F(ShowConvoTest, AnOverlayThatDoesNotLoadFailsAndUnloadsTheGroup) {
    // The overlay itself fails here, so there is no overlay object to remove, but whatever the
    // group had taken must still be released.
    Engine::AssetDatabase::InjectFailure("Test/Overlay", "overlay broken");
    Task<> showing = tutorial->ShowConvo(DM::AssetReferenceDialogueData(String("Test/Conversations/Talk")));
    Run(showing);
    EXPECT_TRUE(showing.IsFaulted());
    EXPECT_EQ(DialogueHolds(), 0);
    // Has to come before the second run, which loads the same overlay address.
    Engine::AssetDatabase::ClearFailures();

    // The next conversation loads the overlay afresh.
    Task<> again = tutorial->ShowConvo(DM::AssetReferenceDialogueData(String("Test/Conversations/Talk")));
    Run(again);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

class PointPromptTest : public OverlayTest {
protected:
    // The object stays inactive until both canvas groups and the delay are set, so that Awake
    // already finds them. The continue prompt has a canvas group of its own, which lets its alpha
    // change apart from that of the whole prompt.
    void SetUp() override {
        OverlayTest::SetUp();
        auto go = GameObject::New("PointPrompt");
        go->SetActive(false);
        prompt = go->AddComponent<DM::TutorialPointPrompt>();
        prompt->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        auto child = GameObject::New("Continue");
        child->transform()->SetParent(go->transform(), false);
        prompt->continuePrompt = child->AddComponent<Engine::CanvasGroup>();
        prompt->inputDelay = 0.5f;
        go->SetActive(true);
        Step();
    }
    void Click() { Harness::PressAndRelease("<Mouse>/leftButton"); }

    Ref<DM::TutorialPointPrompt> prompt;
};

TEST_F(PointPromptTest, InputCountsOnlyAfterTheFadeAndTheDelay) {
    EXPECT_EQ(prompt->canvasGroup->alpha(), 0.0f) << "hidden from Awake";
    Task<> showing = prompt->Show();
    // Half alpha marks the continue prompt as not yet active; it reaches full alpha when input
    // starts to count.
    EXPECT_EQ(prompt->continuePrompt->alpha(), 0.5f);
    // Pressed before the fade has begun to move. These presses must be neither accepted now nor
    // remembered for later.
    Click();
    Submit();
    // Six frames at 60 a second are 0.1 s, the middle of the fade.
    Step(6);  // inside the 0.2 s fade
    EXPECT_GT(prompt->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(showing.IsCompleted());
    StepTo([&] { return prompt->canvasGroup->alpha() == 1.0f; });
    Click();  // during the delay
    // A quarter of a second is half of the 0.5 s delay, so a click that wrongly counted would have
    // had time to end the task, while the delay itself is still running.
    Step(FramesFor(0.25f));
    EXPECT_FALSE(showing.IsCompleted());
    EXPECT_EQ(prompt->continuePrompt->alpha(), 0.5f);
    StepTo([&] { return prompt->continuePrompt->alpha() == 1.0f; });
    EXPECT_TRUE(prompt->input->UI().enabled());
    Step(5);
    EXPECT_FALSE(showing.IsCompleted()) << "waits for the player";

    // The first pass answers the prompt shown above. Each pass ends by showing it again and
    // waiting for its input, so the next way of answering starts from a ready prompt.
    for (const char* how : {"click", "submit"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "click") Click(); else Submit();
        Step();
        EXPECT_TRUE(showing.IsCompletedSuccessfully());
        EXPECT_FALSE(prompt->input->UI().enabled());
        // Waits for the fade-out to finish, so the next Show starts from a hidden prompt as the
        // first one did.
        StepTo([&] { return prompt->canvasGroup->alpha() == 0.0f; });
        showing = prompt->Show();
        StepTo([&] { return prompt->input->UI().enabled(); });
    }
    // Answers the prompt that the last pass showed again, so that no task is left waiting when the
    // test ends.
    Submit();
    Step();
}

TEST_F(PointPromptTest, WithoutADelayInputCountsRightAfterTheFade) {
    prompt->inputDelay = 0.0f;
    Task<> showing = prompt->Show();
    StepTo([&] { return prompt->canvasGroup->alpha() == 1.0f; });
    // StepTo gives the number of frames it needed. With the usual 0.5 s delay it would be about
    // 30, so one at most shows that no delay is left.
    const int frames = StepTo([&] { return prompt->input->UI().enabled(); });
    EXPECT_LE(frames, 1);
    Submit();
    Step();
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
}

TEST_F(PointPromptTest, HideFadesOutAndReturnsItsTween) {
    // The prompt is hidden from Awake on, so it is made visible by hand; otherwise the fade-out
    // would have nothing to show.
    prompt->canvasGroup->alpha(1.0f);
    const auto tween = prompt->Hide();
    ASSERT_TRUE(tween);
    // The fade of 0.2 s takes about 12 frames; one more leaves room for its last update.
    Step(FramesFor(0.2f) + 1);
    EXPECT_EQ(prompt->canvasGroup->alpha(), 0.0f);
}

class HintTest : public OverlayTest {
protected:
    // The platform state is static and outlives a test, so mouse and gamepad are set anew each
    // time. Touch is not among them: a test that changes it must put it back itself.
    void SetUp() override {
        OverlayTest::SetUp();
        Kelmo::PlatformState::isUsingMouse(true);
        Kelmo::PlatformState::isUsingGamepad(false);
    }
    // The alpha starts at 1 so that hiding on enable can be observed. A content that is not asked
    // for stays an unset reference. Activation comes last, when the hint has everything it needs.
    Ref<DM::TutorialPrompt> Make(bool withMouse, bool withController) {
        auto go = GameObject::New("Hint");
        go->SetActive(false);
        auto hint = go->AddComponent<DM::TutorialPrompt>();
        hint->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        hint->canvasGroup->alpha(1.0f);
        if (withMouse) hint->mouseContent = GameObject::New("Mouse");
        if (withController) hint->controllerContent = GameObject::New("Pad");
        go->SetActive(true);
        return hint;
    }
    // The flags change before the event is raised, so a listener that reads them sees the new
    // device.
    static void SwitchTo(bool gamepad) {
        Kelmo::PlatformState::isUsingMouse(!gamepad);
        Kelmo::PlatformState::isUsingGamepad(gamepad);
        if (gamepad)
            Kelmo::PlatformState::onChangeGamepad.Invoke();
        else
            Kelmo::PlatformState::onChangeMouse.Invoke();
    }
};

TEST_F(HintTest, TheContentFollowsTheDeviceWithoutTouchingTheFade) {
    auto hint = Make(true, true);
    EXPECT_EQ(hint->canvasGroup->alpha(), 0.0f) << "hidden on every enable";
    EXPECT_TRUE(hint->mouseContent->activeSelf());
    EXPECT_FALSE(hint->controllerContent->activeSelf());
    Task<> showing = hint->Show();
    StepTo([&] { return showing.IsCompleted(); });
    EXPECT_EQ(hint->canvasGroup->alpha(), 1.0f);

    // Switched while the hint is fully shown: an alpha still at 1 means that the change of content
    // neither restarted the fade nor hid the hint.
    SwitchTo(true);
    EXPECT_FALSE(hint->mouseContent->activeSelf());
    EXPECT_TRUE(hint->controllerContent->activeSelf());
    EXPECT_EQ(hint->canvasGroup->alpha(), 1.0f);

    Task<> hiding = hint->Hide();
    StepTo([&] { return hiding.IsCompleted(); });
    EXPECT_EQ(hint->canvasGroup->alpha(), 0.0f);

    // The last switch left the controller content active. If the disabled hint still listened, the
    // switch back to the mouse would turn it off.
    hint->enabled(false);
    SwitchTo(false);
    EXPECT_TRUE(hint->controllerContent->activeSelf()) << "a disabled hint no longer follows";
}

TEST_F(HintTest, AMissingContentIsSimplyLeftOut) {
    auto hint = Make(true, false);
    EXPECT_TRUE(hint->mouseContent->activeSelf());
    // With no controller content to show, the mouse content is still hidden, so the hint is empty
    // until the mouse returns.
    SwitchTo(true);
    EXPECT_FALSE(hint->mouseContent->activeSelf());
    SwitchTo(false);
    EXPECT_TRUE(hint->mouseContent->activeSelf());
}

TEST_F(HintTest, WithTouchInUseEnablingLeavesTheContentsAlone) {
    Kelmo::PlatformState::isUsingMouse(false);
    Kelmo::PlatformState::isUsingTouch(true);
    auto hint = Make(true, true);
    // Both contents are created active, so finding both still active shows that enabling touched
    // neither.
    EXPECT_TRUE(hint->mouseContent->activeSelf());
    EXPECT_TRUE(hint->controllerContent->activeSelf());
    // Put back by hand because SetUp does not reset it and the next test would inherit it.
    Kelmo::PlatformState::isUsingTouch(false);
}

} // namespace
} // namespace OverlayTests
