// The conversation player end to end on an overlay built in code: the
// opening, the line loop with advance presses frame by frame, skipping during
// the opening and during a line, a second conversation asked for while one
// plays, actor loading, failures that leave the player reusable, and the
// input it holds while enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Exceptions.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetLoadException.h"
#include "game/core/AssetManager.h"
#include "overlay_fixture.h"

namespace OverlayTests {
namespace {

using Side = DialogueSideOfScreen;

// Each test starts with an overlay that is already in the scene and has had one frame, so work it
// does on its first frame does not count in a test's timing.
class PlayerTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        MakeOverlay();
        Step();
    }

    // One frame for the first 0.01 s, then 0.24 s, which is 14.4 frames and rounds up to 15: 16 in
    // all. It holds at 60 frames a second only.
    static int OverlayAnimationFrames() { return 1 + FramesFor(kOverlayClip - 0.01f); }

    // Steps until the box has revealed its whole line (or the task ended).
    void StepToWaiting(const Task<>& task) {
        // Stopping at the task's end as well keeps a conversation that fails early from running on
        // to the frame limit.
        StepTo([&] { return box->isWaitingToAdvance() || task.IsCompleted(); });
    }
};

TEST_F(PlayerTest, AConversationWithoutLinesOpensWaitsAndCloses) {
    Task<> playing;
    // Started inside a frame, the Open trigger reaches the animator in that same frame, which
    // makes the count below exact. Started between frames, the animation wait would first read the
    // old state.
    InFrame([&] { playing = player->PlayConversation(Conversation({})); });
    EXPECT_TRUE(player->IsPlayingConversation());
    const int frames = StepTo([&] { return playing.IsCompleted(); });
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
    // The open animation, the 0.65 s wait, the close animation.
    EXPECT_EQ(frames, OverlayAnimationFrames() + FramesFor(DialogueOverlayController::EndSequenceDelay) +
                          OverlayAnimationFrames());
    EXPECT_FALSE(player->IsPlayingConversation());
    EXPECT_FALSE(player->skipSource.has_value());
    EXPECT_FALSE(view->leftActor());
    EXPECT_FALSE(view->rightActor());
    EXPECT_EQ(Letters(), 0);
}

TEST_F(PlayerTest, LeadingJoinsArePlacedTogetherBeforeTheFirstLine) {
    struct Case {
        const char* name;
        std::vector<DM::DialogueLineData> lines;
        const char* left;   // on screen once the opening is placed (null: empty slot)
        const char* right;
    } cases[] = {
        {"a left and a right join", {Join("Elder", Side::Left), Join("Smith", Side::Right), Speak("Elder", "Hi")},
         "Elder", "Smith"},
        {"side None goes left first, then right", {Join("Elder", Side::None), Join("Smith", Side::None), Speak("Elder", "Hi")},
         "Elder", "Smith"},
        {"a later join for the same side wins", {Join("Elder", Side::Left), Join("Smith", Side::Left), Speak("Smith", "Hi")},
         "Smith", nullptr},
        {"a join with text is placed, then spoken", {Join("Elder", Side::Right, "Hello"), Join("Smith", Side::Left)},
         nullptr, "Elder"},
    };
    // The cases run one after another on the same overlay, and actors stay on screen when a
    // conversation ends. The third case expects an empty right side although the second left Smith
    // there, so it also shows that an opening clears what it does not fill.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<> playing = player->PlayConversation(Conversation(c.lines));
        StepTo([&] { return box->isOpen() || playing.IsCompleted(); });
        // The names are looked up only now, because the actors are not loaded until the
        // conversation has begun. In the last case the left side is still empty: the join with
        // text ends the group of leading joins, so Smith joins later as a line of his own.
        EXPECT_EQ(view->leftActor(), c.left ? Actor(c.left) : Ref<DialogueActor>());
        EXPECT_EQ(view->rightActor(), c.right ? Actor(c.right) : Ref<DialogueActor>());
        AdvanceThrough(playing);
        EXPECT_TRUE(playing.IsCompletedSuccessfully());
    }
}

TEST_F(PlayerTest, SilentJoinsOnlyReplayTheLastJoinWhichChangesNothing) {
    Task<> playing = player->PlayConversation(Conversation({Join("Elder", Side::Left), Join("Smith", Side::Right)}));
    // Counted from a start between frames, so the check below is an upper bound and not an exact
    // number.
    const int frames = StepTo([&] { return playing.IsCompleted(); });
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
    // No leave line was played, so both actors keep their places after the end.
    EXPECT_EQ(view->leftActor(), Actor("Elder"));
    EXPECT_EQ(view->rightActor(), Actor("Smith"));
    EXPECT_EQ(Letters(), 0);
    // Loading (two frames), the opening, no line time, then the end sequence.
    EXPECT_LT(frames, 2 + OverlayAnimationFrames() + FramesFor(0.65f) + OverlayAnimationFrames() + 3);
}

TEST_F(PlayerTest, AnExpressionChangeTakesNoFrame) {
    Task<> playing = player->PlayConversation(
        Conversation({Join("Elder", Side::Left), Change("Elder", "Smile"), Speak("Elder", "Ha!")}));
    // Stops on the first frame that shows the new expression. The actor is tested first because it
    // is null until it has loaded.
    StepTo([&] { return Actor("Elder") && Actor("Elder")->expression() == "Smile"; });
    EXPECT_TRUE(box->isOpen()) << "the next line began in the same frame";
    EXPECT_EQ(box->leftSpeakerNameText->text(), "The Elder");
    AdvanceThrough(playing);
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
}

TEST_F(PlayerTest, OnePressShowsTheWholeLineTheNextEndsIt) {
    // The second round halves the frame rate, to show that the order of steps does not depend on
    // it. It reuses the overlay and the actor of the first.
    for (double frameTime : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(frameTime);
        Engine::Time::frameTime(frameTime);
        Task<> playing = player->PlayConversation(
            Conversation({Join("Elder", Side::Left, "Welcome back, hunter. Sit down."), Speak("Elder", "Next.")}));
        // With three letters out the reveal is clearly under way, and a good part of the line is
        // still hidden for the press to show.
        StepTo([&] { return box->isRevealingText() && box->dialogueText->maxVisibleCharacters() >= 3; });
        // Letters() is a running total, so the reading before the press is what the later one must
        // still equal.
        const int letters = Letters();

        // A press has three meanings, depending on when it comes: during the reveal it completes
        // the text, in the pause after that it does nothing, and once the box waits it ends the
        // line. The test goes through them in this order.
        Submit();  // during the reveal: everything shows
        Step();
        EXPECT_FALSE(box->isRevealingText());
        EXPECT_EQ(box->dialogueText->maxVisibleCharacters(), DialogueBox::AllVisible);
        EXPECT_EQ(Letters(), letters) << "no more letter tones";
        EXPECT_FALSE(box->isWaitingToAdvance()) << "the 0.15 s pause first";

        // The pause is 9 frames at 60 frames a second and 5 at 30, so the single step here stays
        // within it at both rates. The wait that follows must then be reached without the press
        // having been kept for it.
        Submit();  // during the pause: nothing
        Step();
        EXPECT_FALSE(box->isWaitingToAdvance());
        StepTo([&] { return box->isWaitingToAdvance(); });
        EXPECT_EQ(box->plainText, "Welcome back, hunter. Sit down.");

        Submit();  // ends the line; the next one starts in that frame
        Step();
        EXPECT_EQ(box->plainText, "Next.");
        // Either sign is accepted: the reveal is running, or it has already put letters on screen.
        EXPECT_TRUE(box->isRevealingText() || box->dialogueText->maxVisibleCharacters() > 0);
        AdvanceThrough(playing);
        EXPECT_TRUE(playing.IsCompletedSuccessfully());
    }
}

TEST_F(PlayerTest, TheContinueButtonAndAClickAdvanceLikeSubmit) {
    Task<> playing = player->PlayConversation(Conversation({Join("Elder", Side::Left, "One."), Speak("Elder", "Two.")}));
    StepToWaiting(playing);
    // The click takes effect within the call, as the check follows without a frame in between.
    view->continueButton->onClick().Invoke();
    EXPECT_FALSE(box->isWaitingToAdvance());
    StepToWaiting(playing);
    // The second line is ended by the player's own method, without any input device.
    player->AdvanceDialogue();
    StepTo([&] { return playing.IsCompleted(); });
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
}

TEST_F(PlayerTest, CancelDuringTheOpeningSkipsEveryLine) {
    Task<> playing =
        player->PlayConversation(Conversation({Join("Elder", Side::Left), Join("Smith", Side::Right),
                                               Speak("Elder", "Never shown."), Speak("Smith", "Nor this.")}));
    // Pressed before the first frame of the conversation, so the skip arrives before any line
    // could start.
    Cancel();
    Step();
    // The source can be read here because the conversation is still running; it is cleared when
    // one ends.
    EXPECT_TRUE(player->skipSource->IsCancellationRequested());
    // -1 means not seen yet. Each variable keeps the first frame in which its state was playing.
    int endFrame = -1;
    int smithEndFrame = -1;
    int closeFrame = -1;
    // A loop of its own instead of StepTo, because three events have to be timed in one run. The
    // limit of 400 keeps a conversation that never ends from hanging the test.
    for (int frame = 1; frame < 400 && !playing.IsCompleted(); ++frame) {
        Step();
        // The actors load during these frames, so each lookup may still be null.
        if (endFrame < 0 && Actor("Elder") && Plays(Actor("Elder")->animator, "End")) endFrame = frame;
        if (smithEndFrame < 0 && Actor("Smith") && Plays(Actor("Smith")->animator, "End")) smithEndFrame = frame;
        if (closeFrame < 0 && Plays(view->animator, "Close")) closeFrame = frame;
    }
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->plainText, "") << "no line was prepared";
    EXPECT_EQ(Letters(), 0);
    // Also needed for the next check, which would pass with both values at -1 if neither actor had
    // played its end.
    EXPECT_GT(endFrame, 0) << "the actors played their end animations";
    EXPECT_EQ(smithEndFrame, endFrame) << "together";
    // The overlay's close starts 0.65 s after the end animations began.
    EXPECT_EQ(closeFrame - endFrame, FramesFor(DialogueOverlayController::EndSequenceDelay));
}

TEST_F(PlayerTest, CancelDuringALineSkipsTheRestAndTheLostLineEndsQuietlyWithTheOverlay) {
    // Declared first so that it also catches what is logged while the conversation starts.
    Testing::LogCapture log;
    Task<> playing = player->PlayConversation(
        Conversation({Join("Elder", Side::Left, "A long first line that is still being revealed."),
                      Speak("Elder", "Skipped."), Leave("Elder")}));
    StepTo([&] { return box->isRevealingText(); });
    // Two more frames put the cancel in the middle of the reveal, not on the frame where it began.
    Step(2);
    Cancel();
    Step();  // the skip task sees the cancellation in this frame
    EXPECT_TRUE(player->skipSource->IsCancellationRequested());
    StepTo([&] { return playing.IsCompleted(); });
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
    // The box still holds the first line, so only the fact that the second never replaced it can
    // be checked.
    EXPECT_NE(box->plainText, "Skipped.") << "the remaining lines were skipped";
    EXPECT_EQ(view->leftActor(), Actor("Elder")) << "the leave line was skipped too";
    EXPECT_FALSE(box->isOpen());

    // The lost line runs on by itself: it finishes its reveal and waits to be advanced.
    StepTo([&] { return box->isWaitingToAdvance(); });
    // Half a second of frames shows that the wait does not run out by itself; only a press or the
    // overlay's end can finish it.
    Step(30);
    // The count must be above zero here, or the zero expected after the overlay is destroyed would
    // prove nothing.
    const int running = Engine::Async::LiveFrameCount();
    EXPECT_GT(running, 0);

    Engine::Object::Destroy(Ref<Engine::Object>(player->gameObject()));
    // Gives the destruction and the lost line's own ending frames in which to finish.
    Step(2);
    EXPECT_EQ(Engine::Async::LiveFrameCount(), 0) << "the lost line ended with the overlay";
    // Neither an error nor a warning may come from ending a line whose overlay is gone.
    EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

TEST_F(PlayerTest, ASecondConversationSkipsTheRunningOneAndWaitsForItsEnd) {
    Task<> first = player->PlayConversation(Conversation({Join("Elder", Side::Left, "First conversation."),
                                                          Speak("Elder", "Still the first.")}));
    StepTo([&] { return box->isRevealingText(); });
    // Asked for during a line, so the first conversation has to be skipped and still play its end
    // sequence. That takes frames, which is why it cannot be complete on the next line.
    Task<> second = player->PlayConversation(Conversation({Join("Smith", Side::Right, "Second conversation.")}));
    EXPECT_FALSE(first.IsCompleted());

    bool closedBeforeReopening = false;
    bool sawClose = false;
    // An Open counts only after a Close has been seen, so the first conversation's own opening can
    // never match. StepTo asks once more after it stops, and with no frame in between the answer
    // is the same.
    StepTo([&] {
        if (Plays(view->animator, "Close")) sawClose = true;
        if (sawClose && Plays(view->animator, "Open")) {
            // Read in the first frame in which the overlay reopens. Reading it after the loop
            // would not tie the first task's end to that moment.
            closedBeforeReopening = first.IsCompleted();
            return true;
        }
        return false;
    });
    EXPECT_TRUE(closedBeforeReopening) << "the first ended completely before the second opened";
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // The first conversation's line lost the race and still waits on the box:
    // the first press of the second conversation ends that wait.
    StepTo([&] { return box->plainText == "Second conversation." && box->isRevealingText(); });
    // A press taken by the older wait does no harm to the test: AdvanceThrough presses again each
    // time it finds the box waiting.
    AdvanceThrough(second);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(player->IsPlayingConversation());
}

TEST_F(PlayerTest, ActorsLoadTogetherOncePerNameAndStayForLaterConversations) {
    // Both names occur several times and in three kinds of line, while the expected list below has
    // each once, in the order of first use.
    auto conversation = Conversation({Join("Elder", Side::Left), Join("Smith", Side::Right), Speak("Elder", "A."),
                                      Speak("Smith", "B."), Change("Elder", "Smile")});
    EXPECT_EQ(DialogueOverlayController::GetAllActorNames(*conversation),
              (std::vector<String>{"Elder", "Smith"}));
    Task<> playing = player->PlayConversation(conversation);
    // A single frame is enough to see both loads. Loaded one after the other, Smith's count would
    // still be 0 here.
    Step();
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(String(DialogueOverlayController::ActorDataAddressPrefix) + "Elder"), 1);
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(String(DialogueOverlayController::ActorDataAddressPrefix) + "Smith"), 1)
        << "both actors load in the same frame";
    AdvanceThrough(playing);
    // Kept to compare with the actor after the second conversation; being equal means the same
    // object, not just the same name.
    const Ref<DialogueActor> elder = Actor("Elder");
    ASSERT_TRUE(elder);
    EXPECT_EQ(elder->displayName, "The Elder");
    EXPECT_EQ(elder->gameObject()->name(), "ElderData") << "named after its actor data";
    // Only the actors of the lines are loaded; Giant is in the catalogue but not yet in use.
    EXPECT_EQ(player->loadedActors.Count(), 2);

    Task<> again = player->PlayConversation(Conversation({Join("Elder", Side::Left, "Me again.")}));
    AdvanceThrough(again);
    EXPECT_EQ(Actor("Elder"), elder) << "the same actor, not a second copy";

    // Two loads of one name at the same time make one actor.
    Task<> a = player->LoadActor("Giant");
    Task<> b = player->LoadActor("Giant");
    StepTo([&] { return a.IsCompleted() && b.IsCompleted(); });
    EXPECT_EQ(player->loadedActors.Count(), 3);
    int giants = 0;
    // The table of actors holds one entry per name whatever happens, so a stray second object
    // would not show there. Counting the children by the data's name would reveal it.
    for (Engine::Transform* child : *view->leftSide) giants += child->gameObject()->name() == "GiantData" ? 1 : 0;
    EXPECT_EQ(giants, 1);
}

TEST_F(PlayerTest, LinesOutsideTheFourTypesAndEffectsChangeNothing) {
    // Both odd lines carry a loaded actor, a valid expression and a text. If either were handled
    // as a known type, the face or the box would show it.
    auto odd = Line(static_cast<DialogueLineType>(7), "Elder", "Smile", Side::Left, "Never spoken.");
    auto none = Line(static_cast<DialogueLineType>(0), "Elder", "Smile", Side::Left, "Nor this.");
    auto withEffect = Speak("Elder", "Shaken.");
    withEffect.effect = DM::DialogueEffectType::Shake;
    Task<> playing = player->PlayConversation(Conversation({Join("Elder", Side::Left), odd, none, withEffect}));
    StepToWaiting(playing);
    EXPECT_EQ(box->plainText, "Shaken.");
    // Still the default that Join set, although both odd lines asked for Smile.
    EXPECT_EQ(Actor("Elder")->expression(), "Neutral");
    AdvanceThrough(playing);
    EXPECT_TRUE(playing.IsCompletedSuccessfully());
}

TEST_F(PlayerTest, AFailedConversationFailsItsCallerAndLeavesThePlayerReusable) {
    struct Case {
        const char* name;
        std::vector<DM::DialogueLineData> lines;
        const char* mentions;
    } cases[] = {
        {"a speak line without an actor", {Speak("", "Who speaks?")}, "not loaded"},
        {"an actor with no data", {Join("Ghost", Side::Left, "Boo.")}, "Ghost"},
        {"the reserved name", {Join("None", Side::Left, "Nobody.")}, "reserved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<> playing = player->PlayConversation(Conversation(c.lines));
        StepTo([&] { return playing.IsCompleted(); });
        // Fatal, because the calls below need a faulted task.
        ASSERT_TRUE(playing.IsFaulted());
        try {
            // Rethrows the task's exception, which is how its message can be read. Each case looks
            // for one telling word and not the full text.
            playing.Result();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_FALSE(player->IsPlayingConversation()) << "the task is cleared";
        EXPECT_FALSE(player->skipSource.has_value()) << "the skip source is cleared";
        Engine::AssetDatabase::ClearFailures();
    }
    // The next conversation plays on the same overlay.
    Task<> next = player->PlayConversation(Conversation({Join("Elder", Side::Left, "All is well.")}));
    // Three failures in a row have gone before on this overlay, so leftovers from any of them
    // would show here.
    AdvanceThrough(next);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(PlayerTest, AnActorPrefabThatFailsToLoadFailsTheConversation) {
    // The failure is put on the prefab's address, so Smith's data still loads and only the step
    // after it breaks.
    Engine::AssetDatabase::InjectFailure(ActorPrefabKey("Smith"), "prefab broken");
    Task<> playing = player->PlayConversation(Conversation({Join("Elder", Side::Left, "Hi."), Speak("Smith", "Hi.")}));
    StepTo([&] { return playing.IsCompleted(); });
    // Elder's line comes first and could have been played, but one actor that cannot load fails
    // the whole conversation.
    EXPECT_TRUE(playing.IsFaulted());
    // The actors load side by side, and one failing does not undo the other.
    EXPECT_TRUE(Actor("Elder")) << "the other actor loaded";
    EXPECT_FALSE(Actor("Smith"));
}

TEST_F(PlayerTest, ConversationsLoadByAddressIntoTheDialogueGroup) {
    Engine::CatalogueEntry entry;
    entry.address = "Test/Conversations/Hello";
    entry.type = "DM.DialogueDataObj";
    entry.factory = [] {
        auto made = Engine::ScriptableObject::CreateInstance<DM::DialogueDataObj>();
        made->data = Conversation({Join("Elder", Side::Left, "Hello from the catalogue.")});
        return std::shared_ptr<Engine::Object>(made);
    };
    Engine::AssetDatabase::AddAsset(entry);

    // This overload takes an address and loads the conversation before playing it.
    Task<> byAddress = player->PlayConversation(String("Test/Conversations/Hello"));
    StepToWaiting(byAddress);
    EXPECT_EQ(box->plainText, "Hello from the catalogue.");
    AdvanceThrough(byAddress);
    EXPECT_TRUE(byAddress.IsCompletedSuccessfully());
    // The asset is still held after the conversation has ended, so it stays loaded until its group
    // is unloaded.
    EXPECT_GT(Engine::AssetDatabase::HoldCount("Test/Conversations/Hello"), 0);
    DM::AssetManager::I()->Unload(DM::AssetGroup::Dialogue);
    EXPECT_EQ(Engine::AssetDatabase::HoldCount("Test/Conversations/Hello"), 0) << "held by the dialogue group only";

    // A wrong address is reported through the returned task; the call itself does not throw.
    Task<> missing = player->PlayConversation(String("Test/Conversations/Missing"));
    StepTo([&] { return missing.IsCompleted(); });
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_FALSE(player->IsPlayingConversation());
}

TEST_F(PlayerTest, TheSerializedConversationPlaysAtStart) {
    Engine::CatalogueEntry entry;
    entry.address = "Test/Conversations/AtStart";
    entry.type = "DM.DialogueDataObj";
    entry.factory = [] {
        auto made = Engine::ScriptableObject::CreateInstance<DM::DialogueDataObj>();
        made->data = Conversation({Join("Smith", Side::Right, "Played by itself.")});
        return std::shared_ptr<Engine::Object>(made);
    };
    Engine::AssetDatabase::AddAsset(entry);
    auto prefab = MakeOverlayPrefab(controllers);
    prefabs.push_back(prefab);
    // Set on the prefab before it is copied, so that the copy already has its conversation when it
    // starts.
    Get<DialogueOverlayController>(prefab)->conversation = DM::AssetReferenceDialogueData(String("Test/Conversations/AtStart"));
    Ref<GameObject> made = Engine::Object::Instantiate(Ref<GameObject>(prefab));
    // This is a second overlay beside the one from SetUp. AdvanceThrough and the fixture's `box`
    // belong to that first one, so the new one is driven through its own references.
    const auto starter = made->GetComponent<DialogueOverlayController>();
    const auto starterBox = made->GetComponent<DialogueOverlayView>()->dialogueBox;
    StepTo([&] { return starterBox->isWaitingToAdvance(); });
    EXPECT_EQ(starterBox->plainText, "Played by itself.");
    starter->AdvanceDialogue();
    // The box has been seen waiting, so the conversation had surely begun and this cannot pass
    // before it started.
    StepTo([&] { return !starter->IsPlayingConversation(); });
}

TEST_F(PlayerTest, TheOverlayHoldsOneInputDisableRequestWhileEnabled) {
    const auto service = MakeInputService();
    Step();
    EXPECT_EQ(service->disableRequestCount, 0) << "the overlay was made before the service";
    // No request had been made, so disabling must leave the count at 0. If it took one off, the
    // count after enabling would be 0 and not 1.
    player->enabled(false);
    player->enabled(true);
    EXPECT_EQ(service->disableRequestCount, 1);
    // Switching off the whole object has to give the request back just as disabling the component
    // does.
    player->gameObject()->SetActive(false);
    EXPECT_EQ(service->disableRequestCount, 0);
    player->gameObject()->SetActive(true);
    EXPECT_EQ(service->disableRequestCount, 1);
    // Destroyed while enabled and holding a request; the step lets the destruction happen before
    // the count is read.
    Engine::Object::Destroy(Ref<Engine::Object>(player->gameObject()));
    Step();
    EXPECT_EQ(service->disableRequestCount, 0) << "the request goes with the overlay";
}

TEST_F(PlayerTest, InputReachesThePlayerOnlyWhileItIsEnabled) {
    Task<> playing = player->PlayConversation(Conversation({Join("Elder", Side::Left, "Hi.")}));
    StepToWaiting(playing);
    // Disabled in the middle of a conversation: the wait goes on, and only the input is cut off.
    player->enabled(false);
    Submit();
    Step();
    EXPECT_TRUE(box->isWaitingToAdvance()) << "a disabled overlay reads no Submit";
    player->enabled(true);
    // A new press after enabling ends the same wait, so the pause did no damage to the running
    // line.
    Submit();
    Step();
    EXPECT_FALSE(box->isWaitingToAdvance());
    StepTo([&] { return playing.IsCompleted(); });
}

TEST_F(PlayerTest, ValidStringsHaveTextAfterTrimming) {
    struct Case {
        String text;
        bool valid;
    } cases[] = {{String(), false}, {"", false}, {"  \t", false}, {"a", true}, {" Elder ", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(DialogueOverlayController::IsValidString(c.text), c.valid) << c.text;
        // A valid text comes back as it was, so " Elder " keeps its spaces; an invalid one becomes
        // a default String.
        EXPECT_EQ(DialogueOverlayController::ValidateString(c.text), c.valid ? c.text : String());
    }
    // Names are listed as written: trimming does not merge them.
    auto data = Conversation({Speak("Elder", "a"), Speak(" Elder", "b"), Speak("", "c"), Speak("Elder", "d")});
    // Of the four lines the empty name is dropped and the second "Elder" is a duplicate, while "
    // Elder" with its space counts as another name. That leaves two, in the order of the lines.
    EXPECT_EQ(DialogueOverlayController::GetAllActorNames(*data), (std::vector<String>{"Elder", " Elder"}));
}

} // namespace
} // namespace OverlayTests
