// The dialogue story model at run time: triggers and the queue, completing
// events and advancing stories, conditions, game-state events, and the cases
// the model leaves open (unmatched completions, missing expeditions, stories
// without phases).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DialogueTestSupport.h"
#include "engine/core/Exceptions.h"
#include "game/data/QuestData.h"
#include "support/LogCapture.h"

namespace DialogueTests {
namespace {

using namespace DM;
using Strings = std::vector<std::string>;

constexpr auto kHome = DialogueScriptTrigger::HomeBaseEntered;
constexpr auto kRoomOne = DialogueScriptTrigger::RoomOneEntered;
constexpr auto kElder = DialogueScriptCharacter::Elder;
constexpr auto kCook = DialogueScriptCharacter::Cook;

// One story whose first phase requires a then b (both on home-base entry); phase 1 is empty.
const char* const kTwoRequired = R"({"stories": {"s": {"id": "s", "phases": [
    {"requiredEvents": [{"type": 0, "id": "a"}, {"type": 0, "id": "b"}]}, {}]}}})";

class TriggerTest : public DialogueFixture {};

// The cook's access point is open but both scripts belong to the elder. An open access point is
// therefore not enough; it has to be that of the script's character.
TEST_F(TriggerTest, WithNoEnabledAccessPointNothingIsQueuedOrRaised) {
    Start(kTwoRequired, {{"a", kHome, kElder}, {"b", kHome, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kCook);
    manager->Trigger(kHome);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(manager->eventQueue.empty());
}

TEST_F(TriggerTest, RequiredEventsGoToTheFrontSoTheLastIsRaisedFirst) {
    Start(kTwoRequired, {{"a", kHome, kElder}, {"b", kHome, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    // Keeps the record itself, so the queue can be compared by identity and not just by id.
    const auto a = (*Phase("s", 0)->requiredEvents)[0];

    // The active events are visited in order and pushed to the front: a gives [a], b gives [b, a].
    // The front one, b, is then taken and raised, which leaves [a].
    manager->Trigger(kHome);
    EXPECT_EQ(raised, (Strings{"b"}));
    ASSERT_EQ(manager->eventQueue.size(), 1u);
    EXPECT_EQ(manager->eventQueue.front(), a) << "a waits for the next Trigger or CompleteEvent";

    // Both events are still active, as nothing completed them, so they are queued again without a
    // check for duplicates: [a] becomes [b, a, a], b is raised, and [a, a] remains.
    manager->Trigger(kHome);
    EXPECT_EQ(raised, (Strings{"b", "b"})) << "a and b were queued again in front of the waiting a";
    EXPECT_EQ(manager->eventQueue.size(), 2u);
    EXPECT_EQ(manager->eventQueue.front(), a);
    EXPECT_EQ(manager->eventQueue.back(), a);
}

// The subscriber calls CompleteEvent from inside the callback, and that call raises the next
// queued event before Trigger has returned. Trigger has to tolerate the queue, the active list and
// the story phase changing under it.
TEST_F(TriggerTest, ACompletingSubscriberIsHandedTheRestWithinTheSameCall) {
    Start(kTwoRequired, {{"a", kHome, kElder}, {"b", kHome, kElder}});
    Subscribe(true);
    manager->EnableAccessPoint(kElder);
    manager->Trigger(kHome);
    EXPECT_EQ(raised, (Strings{"b", "a"}));
    EXPECT_TRUE(manager->eventQueue.empty());
    EXPECT_TRUE(manager->activeEventList.Count() == 0);
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1) << "completing a finished the phase";
}

// The queue goes from [b, a] to [a] although nobody received b. The loss is not final: b stays
// active, so a later Trigger can queue it again.
TEST_F(TriggerTest, WithoutASubscriberTheTakenEventIsDropped) {
    Start(kTwoRequired, {{"a", kHome, kElder}, {"b", kHome, kElder}});
    manager->EnableAccessPoint(kElder);
    manager->Trigger(kHome);
    EXPECT_EQ(manager->eventQueue.size(), 1u) << "one event leaves the queue per call";
    EXPECT_EQ(manager->activeEventList.Count(), 2) << "dropping completes nothing";
}

// o1 and o2 share the trigger and compete, while "other" has a different trigger and must never be
// picked. Nothing is completed, so both candidates stay available in every round.
TEST_F(TriggerTest, OneOptionalEventIsQueuedPerTriggerChosenAtRandom) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"activeEvents": [{"type": 0, "id": "o1"}, {"type": 0, "id": "o2"}, {"type": 0, "id": "other"}]}]}}})",
          {{"o1", kRoomOne, kCook}, {"o2", kRoomOne, kCook}, {"other", kHome, kCook}});
    Subscribe(false);
    manager->EnableAccessPoint(kCook);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        manager->Trigger(kRoomOne);
        // Has to be an ASSERT, because raised.back() below is read on the strength of it.
        ASSERT_EQ(raised.size(), static_cast<std::size_t>(i + 1)) << "exactly one per Trigger";
        EXPECT_TRUE(manager->eventQueue.empty());
        seen.insert(raised.back());
    }
    // With an even draw, the chance that 40 rounds all pick the same event is 2 * 0.5^40, so a
    // failure here points to the choice and not to bad luck.
    EXPECT_EQ(seen, (std::set<std::string>{"o1", "o2"}));
}

TEST_F(TriggerTest, NoOptionalEventIsAddedWhileTheQueueHoldsOne) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"type": 0, "id": "a"}, {"type": 0, "id": "b"}],
         "activeEvents": [{"type": 0, "id": "optional"}]}]}}})",
          {{"a", kHome, kElder}, {"b", kHome, kElder}, {"optional", kRoomOne, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    // The first call queues [b, a] and raises b. In the second, the optional event matches the
    // trigger but the queue still holds a, so a is raised instead. The third finds an empty queue
    // and can add the optional one.
    manager->Trigger(kHome);
    manager->Trigger(kRoomOne);
    EXPECT_EQ(raised, (Strings{"b", "a"})) << "the waiting a goes first; the optional one is not queued";
    manager->Trigger(kRoomOne);
    EXPECT_EQ(raised, (Strings{"b", "a", "optional"}));
}

TEST_F(TriggerTest, AnEventRequiredOnlyByAnEarlierPhaseBecomesOptional) {
    // e is activated twice (required and active); completing it removes one occurrence.
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"$id": "e", "type": 0, "id": "e"}], "activeEvents": [{"$ref": "e"}]},
        {"requiredEvents": [{"type": 0, "id": "later"}]}]}}})",
          {{"e", kRoomOne, kElder}, {"later", kHome, kElder}});
    // The record is fetched through phase 0 and kept, since the question below is whether this
    // same record is still required once the story has moved on.
    const auto e = (*Phase("s", 0)->requiredEvents)[0];
    EXPECT_TRUE(manager->IsEventRequired(e));
    // e is all that phase 0 requires, so completing it once moves the story to phase 1. The second
    // occurrence stays in the active list.
    manager->CompleteEvent("e");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1);
    EXPECT_EQ(ActiveCount("e"), 1);
    // Required is judged against the story's current phase, which now asks for "later". The same
    // record changes from required to optional without being touched.
    EXPECT_FALSE(manager->IsEventRequired(e));

    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    manager->Trigger(kRoomOne);
    EXPECT_EQ(raised, (Strings{"e"})) << "picked as an optional event";
}

// a is queued before the lookup of ghost's script throws. Raising comes after all active events
// have been looked at, so the exception leaves a in the queue and nothing raised.
TEST_F(TriggerTest, AnActiveEventWithoutAScriptStopsTriggerKeepingWhatWasQueued) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"type": 0, "id": "a"}, {"type": 0, "id": "ghost"}]}]}}})", {{"a", kHome, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    try {
        manager->Trigger(kHome);
        FAIL() << "no script \"ghost\"";
    } catch (const Engine::Exception& e) {
        EXPECT_NE(e.Message().str().find("\"ghost\""), std::string::npos) << e.Message();
    }
    EXPECT_EQ(manager->eventQueue.size(), 1u);
    EXPECT_TRUE(raised.empty());
}

class CompleteEventTest : public DialogueFixture {};

// A completion has to match an active event before it may record anything, advance a story or hand
// on the queue. Otherwise a mistyped id would push the waiting a out to the subscriber.
TEST_F(CompleteEventTest, AnUnmatchedIdChangesNothingAndOnlyWarns) {
    Start(kTwoRequired, {{"a", kHome, kElder}, {"b", kHome, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    manager->Trigger(kHome);  // leaves a queued
    // Starts after the Trigger, so the count below covers the completion alone.
    Testing::LogCapture log;
    const auto active = manager->activeEventList.items();
    manager->CompleteEvent("nobody");
    EXPECT_EQ(manager->activeEventList.items(), active);
    EXPECT_EQ(manager->completedEvents.Count(), 0);
    EXPECT_EQ(manager->eventQueue.size(), 1u) << "the queue is not handed on either";
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.ErrorCount(), 0) << "an error would stop the game through the error report";
}

// The "$ref" makes the x in t's phase 1 the very record that s requires. Trigger queues [a, x] and
// raises a; completing a moves t to phase 1, which takes x from the active list but not from the
// queue.
TEST_F(CompleteEventTest, AnEventDeactivatedWhileQueuedIsRaisedButItsCompletionChangesNothing) {
    Start(R"({"stories": {
        "s": {"id": "s", "phases": [{"requiredEvents": [{"$id": "x", "type": 0, "id": "x"}]}, {}]},
        "t": {"id": "t", "phases": [{"requiredEvents": [{"type": 0, "id": "a"}]},
                                    {"deactivatedEvents": [{"$ref": "x"}]}]}}})",
          {{"x", kHome, kElder}, {"a", kHome, kElder}});
    Subscribe(false);
    manager->EnableAccessPoint(kElder);
    manager->Trigger(kHome);
    EXPECT_EQ(raised, (Strings{"a"}));
    manager->CompleteEvent("a");
    EXPECT_EQ(manager->GetStoryPhaseProgress("t"), 1);
    EXPECT_EQ(ActiveCount("x"), 0) << "t's phase 1 deactivated x";
    EXPECT_EQ(raised, (Strings{"a", "x"})) << "x was still queued";
    Testing::LogCapture log;
    // x was raised but is no longer active, so its completion matches nothing. It is not recorded
    // as completed either, and s stays in phase 0 although its one required event was played.
    manager->CompleteEvent("x");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 0);
    EXPECT_FALSE(manager->completedEvents.Contains((*Phase("s", 0)->requiredEvents)[0]));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

// Leaving a phase needs both its required events completed and its conditions met. Event c is
// optional and serves just to give the manager a second completion to react to.
TEST_F(CompleteEventTest, APhaseIsNotLeftUntilItsConditionsHold) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"conditions": [{"type": 1, "id": "Forest"}],
         "requiredEvents": [{"type": 0, "id": "a"}], "activeEvents": [{"type": 0, "id": "c"}]},
        {"requiredEvents": [{"type": 0, "id": "b"}]}]}}})",
          {{"a", kHome, kElder}, {"b", kHome, kElder}, {"c", kHome, kElder}});
    manager->CompleteEvent("a");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 0) << "a is complete, but the forest is not open";
    UnlockBiome("Forest");
    // The completion of a is remembered, so this later one finds the requirement already met and
    // the forest now open, and the story moves on.
    manager->CompleteEvent("c");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1);
    EXPECT_EQ(ActiveCount("b"), 1);
}

// Both stories require the same record, so one completion serves them both. Their phase 1 has no
// requirements, and a loop that advanced as long as possible would run to 3, past the two empty
// phases.
TEST_F(CompleteEventTest, OneCompletionAdvancesSeveralStoriesByOnePhaseEach) {
    Start(R"({"stories": {
        "s": {"id": "s", "phases": [{"requiredEvents": [{"$id": "e", "type": 0, "id": "e"}]}, {}, {}]},
        "t": {"id": "t", "phases": [{"requiredEvents": [{"$ref": "e"}]}, {}, {}]}}})",
          {{"e", kHome, kElder}});
    manager->CompleteEvent("e");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1);
    EXPECT_EQ(manager->GetStoryPhaseProgress("t"), 1) << "phase 1 could be left at once, but not in the same call";
}

// With one phase, progress 1 equals the phase count, so there is no current phase to return and
// nothing left to require.
TEST_F(CompleteEventTest, AFinishedStoryTakesNoFurtherPart) {
    Start(R"({"stories": {
        "s": {"id": "s", "phases": [{"requiredEvents": [{"type": 0, "id": "a"}]}]},
        "t": {"id": "t", "phases": [{"requiredEvents": [{"type": 0, "id": "b"}]}, {}]}}})",
          {{"a", kHome, kElder}, {"b", kHome, kElder}});
    const auto a = (*Phase("s", 0)->requiredEvents)[0];
    manager->CompleteEvent("a");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1) << "the phase count: finished";
    EXPECT_FALSE(manager->GetStoryPhase("s"));
    EXPECT_FALSE(manager->IsEventRequired(a));
    // Completing b makes the manager go through the stories again. The finished s has to be
    // skipped, because its progress is no longer a valid index into its phases.
    manager->CompleteEvent("b");
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1) << "never advanced past the end";
    EXPECT_EQ(manager->GetStoryPhaseProgress("t"), 1);
}

struct DeactivationCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and has to differ between the cases.
    const char* name;
    const char* laterPhaseEvent;  // the deactivated event of phase 1
    // How many occurrences of y are expected in the active list after phase 1 has begun.
    int stillActive;
};

class DeactivationByIdentity : public DialogueFixture, public ::testing::WithParamInterface<DeactivationCase> {};

// Phase 0 activates y under the label "y", and completing x enters phase 1, which deactivates
// whatever the case inserts into the array. The JSON is joined from pieces because that element is
// all that differs.
TEST_P(DeactivationByIdentity, OnlyTheSameRecordIsDeactivated) {
    Start(std::string(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"type": 0, "id": "x"}], "activeEvents": [{"$id": "y", "type": 0, "id": "y"}]},
        {"requiredEvents": [{"type": 0, "id": "z"}], "deactivatedEvents": [)") +
              GetParam().laterPhaseEvent + "]}]}}}",
          {{"x", kHome, kElder}, {"y", kHome, kElder}, {"z", kHome, kElder}});
    manager->CompleteEvent("x");
    ASSERT_EQ(manager->GetStoryPhaseProgress("s"), 1);
    EXPECT_EQ(ActiveCount("y"), GetParam().stillActive);
}

// A "$ref" resolves to the record already active, so y is removed and 0 remain. The same text
// written out again makes a second record with equal content, which does not match, so 1 remains.
INSTANTIATE_TEST_SUITE_P(Cases, DeactivationByIdentity,
                         ::testing::Values(DeactivationCase{"Referred", R"({"$ref": "y"})", 0},
                                           DeactivationCase{"WrittenOutAgain", R"({"type": 0, "id": "y"})", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConditionTest : public DialogueFixture {};

// The value is an upper limit: with intValue 2 the condition holds at progress 0, 1 and 2 and
// fails from 3 on. The progress is set by hand, so this manager needs no databases.
TEST_F(ConditionTest, StoryProgressHoldsUpToAndIncludingItsValue) {
    auto m = std::make_shared<DialogueManager>();
    DialogueCondition c;
    c.type = DialogueConditionType::StoryProgress;
    c.id = "s";
    struct Row {
        int32_t intValue, progress;
        bool holds;
    };
    for (Row r : {Row{2, 0, true}, Row{2, 1, true}, Row{2, 2, true}, Row{2, 3, false}, Row{2, 4, false},
                  Row{0, 0, true}, Row{0, 1, false}}) {
        c.intValue = r.intValue;
        m->storyProgress.Set("s", r.progress);
        EXPECT_EQ(m->IsConditionFulfilled(c), r.holds) << "intValue " << r.intValue << ", progress " << r.progress;
    }
    c.id = "unknown";
    // An unknown story is an error and not an unfulfilled condition, so a wrong id in the content
    // shows itself instead of blocking an event unnoticed.
    EXPECT_THROW(m->IsConditionFulfilled(c), Engine::KeyNotFoundException);
}

TEST_F(ConditionTest, BiomeUnlockedAsksTheAvatar) {
    auto m = std::make_shared<DialogueManager>();
    DialogueCondition c;
    c.type = DialogueConditionType::BiomeUnlocked;
    c.id = "Forest";
    EXPECT_FALSE(m->IsConditionFulfilled(c));
    // The same manager and condition give a new answer after the unlock, so the avatar is asked at
    // every evaluation and no earlier result is kept.
    UnlockBiome("Forest");
    EXPECT_TRUE(m->IsConditionFulfilled(c));
}

// The condition finds the expedition by the name of its quest and then compares the clues for
// equality. With 2 clues found, the values 0 and 3 fail and 2 holds.
TEST_F(ConditionTest, ExpeditionCluesNeedsAnExpeditionWithExactlyThatManyClues) {
    auto m = std::make_shared<DialogueManager>();
    std::shared_ptr<QuestData> quest = Engine::ScriptableObject::CreateInstance<QuestData>();
    quest->name("TrackTheDrake");
    held.push_back(quest);
    auto expedition = std::make_shared<ExpeditionData>();
    expedition->quest = Engine::Ref<QuestData>(quest);
    expedition->cluesFound = 2;

    DialogueCondition c;
    c.type = DialogueConditionType::ExpeditionClues;
    c.id = "TrackTheDrake";
    c.intValue = 0;
    // A missing expedition must not be read as one with 0 clues, or the condition would hold
    // before the quest is on offer.
    EXPECT_FALSE(m->IsConditionFulfilled(c)) << "no expedition on offer: not even 0 clues match";
    avatar->expeditions.Add(expedition);
    EXPECT_FALSE(m->IsConditionFulfilled(c));
    c.intValue = 2;
    EXPECT_TRUE(m->IsConditionFulfilled(c));
    c.intValue = 3;
    EXPECT_FALSE(m->IsConditionFulfilled(c)) << "exactly, not at least";
}

// Conditions are read at load but evaluated later. Start therefore succeeds with type 2, and the
// exception comes when completing a fulfils the requirement and the phase's conditions are asked.
TEST_F(ConditionTest, AnUnsupportedTypeLoadsButFailsWhenEvaluated) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"conditions": [{"type": 2, "id": "x"}], "requiredEvents": [{"type": 0, "id": "a"}]}, {}]}}})",
          {{"a", kHome, kElder}});
    EXPECT_THROW(manager->CompleteEvent("a"), Engine::NotImplementedException);
    DialogueCondition c;
    c.type = static_cast<DialogueConditionType>(7);
    EXPECT_THROW(manager->IsConditionFulfilled(c), Engine::NotImplementedException);
    // A phase or event without conditions passes null here, which has to count as fulfilled, or it
    // could never be left or activated.
    EXPECT_TRUE(manager->AreConditionsFulfilled(nullptr)) << "an absent array holds";
}

TEST_F(ConditionTest, AGameStateEventActivatesOnceWhateverItsConditionsDoLater) {
    Start(R"({"stories": {}})", {{"g", kHome, kElder}}, R"({"events": [
        {"dialogueEvent": {"type": 0, "id": "g"}, "conditions": [{"type": 1, "id": "Forest"}]}]})");
    // A refresh with the forest still closed must not mark the event as handled, or it could not
    // be activated after the unlock.
    manager->RefreshGameStateEvents();
    EXPECT_EQ(ActiveCount("g"), 0);
    Engine::Ref<BiomeData> forest = UnlockBiome("Forest");
    manager->RefreshGameStateEvents();
    EXPECT_EQ(ActiveCount("g"), 1);
    // The condition still holds here, then stops holding, then holds again. What keeps the count
    // at 1 throughout is the record in activatedGameStateEvents, without which these refreshes
    // would add g again.
    manager->RefreshGameStateEvents();
    avatar->unlockedBiomes.Remove(forest);
    manager->RefreshGameStateEvents();
    avatar->unlockedBiomes.Add(forest);
    manager->RefreshGameStateEvents();
    EXPECT_EQ(ActiveCount("g"), 1);
    EXPECT_EQ(manager->activatedGameStateEvents.Count(), 1);
}

class StoryTest : public DialogueFixture {};

// Story t lists its active events before its required ones, yet c comes out before b. The order is
// set by the manager and not by the file, and the stories follow one another, s before t.
TEST_F(StoryTest, InitializeSetsUpPhaseZeroOfEveryStoryInOrder) {
    Start(R"({"stories": {
        "s": {"id": "s", "phases": [{"requiredEvents": [{"type": 0, "id": "a"}], "activeEvents": [{"type": 1, "id": "nothing"}]}]},
        "t": {"id": "t", "phases": [{"activeEvents": [{"type": 0, "id": "b"}], "requiredEvents": [{"type": 0, "id": "c"}]}]}}})",
          {{"a", kHome, kElder}, {"b", kHome, kElder}, {"c", kHome, kElder}});
    Strings active;
    for (const auto& e : manager->activeEventList) active.push_back(e->id.str());
    EXPECT_EQ(active, (Strings{"a", "c", "b"})) << "required before active; NoAction events never stand here";
    EXPECT_EQ(manager->storyProgress.Count(), 2);
}

// "empty" has no phase array and "bare" has one of length 0. In both, progress 0 already equals
// the phase count, which is the mark of a finished story, so neither may stop the others from
// being set up.
TEST_F(StoryTest, AStoryWithoutPhasesCountsAsFinished) {
    Testing::LogCapture log;
    Start(R"({"stories": {"empty": {"id": "empty"}, "bare": {"id": "bare", "phases": []},
        "s": {"id": "s", "phases": [{"requiredEvents": [{"type": 0, "id": "a"}]}]}}})",
          {{"a", kHome, kElder}});
    EXPECT_EQ(manager->GetStoryPhaseProgress("empty"), 0);
    EXPECT_EQ(manager->GetStoryPhaseProgress("bare"), 0);
    EXPECT_FALSE(manager->GetStoryPhase("empty"));
    EXPECT_EQ(ActiveCount("a"), 1) << "the other stories are set up";
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "\"empty\""), 1);
    manager->CompleteEvent("a");
    // The completion moves s but must leave this story at 0, since there is no phase for it to
    // leave.
    EXPECT_EQ(manager->GetStoryPhaseProgress("empty"), 0);
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1);
}

// Progress is stored under the key, while Trigger and CompleteEvent reach the story through its
// own id. Loading and setting up phase 0 work, and the mismatch shows itself at the first of those
// calls.
TEST_F(StoryTest, AStoryWhoseIdIsNotItsKeyLoadsButFailsEveryLookupByItsId) {
    Start(R"({"stories": {"key": {"id": "other", "phases": [{"requiredEvents": [{"type": 0, "id": "a"}]}]}}})",
          {{"a", kHome, kElder}});
    EXPECT_EQ(ActiveCount("a"), 1);
    EXPECT_EQ(manager->GetStoryPhaseProgress("key"), 0);
    EXPECT_THROW(manager->GetStoryPhaseProgress("other"), Engine::KeyNotFoundException);
    manager->EnableAccessPoint(kElder);
    EXPECT_THROW(manager->Trigger(kHome), Engine::Exception);
    EXPECT_THROW(manager->CompleteEvent("a"), Engine::Exception);
}

TEST_F(StoryTest, AdvanceStoryCountsUpAndGivesTheNewPhase) {
    Start(R"({"stories": {"s": {"id": "s", "phases": [{}, {"activeEvents": []}]}}})", {});
    // Gives back the very record of phase 1, so a caller can set up the new phase from it without
    // another lookup.
    EXPECT_EQ(manager->AdvanceStory("s"), Phase("s", 1));
    // The second advance reaches 2, the phase count, so the story is finished and the result is
    // null. Callers have to test it before using it.
    EXPECT_FALSE(manager->AdvanceStory("s"));
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 2);
}

} // namespace
} // namespace DialogueTests
