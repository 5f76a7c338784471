// The dialogue manager's start: loading the three databases, the kept task of
// that start and its failures; companion events; the dialogue test panel; the
// authored content; and the quest manager reading story phases right after a
// load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogueTestSupport.h"
#include "engine/assets/Addressables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/ui/GUIRecorder.h"
#include "game/core/AssetManager.h"
#include "game/data/CompanionData.h"
#include "game/data/QuestData.h"
#include "game/dialogue/DialogueParser.h"
#include "game/dialogue/DialogueTest.h"
#include "game/state/QuestManager.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace DialogueTests {
namespace {

using namespace DM;
using Engine::AssetDatabase;
using Engine::Ref;
using Engine::String;

constexpr auto kHome = DialogueScriptTrigger::HomeBaseEntered;
constexpr auto kElder = DialogueScriptCharacter::Elder;

// The smallest story that can move on: phase 0 requires script event a and phase 1 asks for
// nothing, so completing a takes the progress from 0 to 1.
const char* const kOneStory = R"({"stories": {"s": {"id": "s", "phases": [
    {"requiredEvents": [{"type": 0, "id": "a"}]}, {}]}}})";

// Turns a task's failure into text that a test can search. Result() rethrows what the task failed
// with, and the catch describes it; a task that succeeded gives "no fault". The tests call it once
// the task has completed.
std::string DescribeFault(const Engine::Task<>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return Engine::DescribeException(e).str();
    }
    return "no fault";
}

class InitializeTest : public DialogueFixture {};

// Builds the manager by hand instead of through Start, because Start returns with the databases
// already read and the states before that are the subject here.
TEST_F(InitializeTest, BeforeTheDatabasesAreReadTriggerOnlyLogsAndProgressThrows) {
    AddDatabases(kOneStory, ScriptsJson({{"a", kHome, kElder}}));
    manager = std::make_shared<DialogueManager>();
    EXPECT_FALSE(manager->initializeTask()) << "no task before Initialize";
    EXPECT_THROW(static_cast<void>(manager->GetStoryPhaseProgress("s")), Engine::InvalidOperationException);

    manager->Initialize();
    // No frame is stepped between Initialize and this check, so the loads cannot have finished
    // yet.
    EXPECT_FALSE(manager->initializeTask().IsCompleted()) << "the loads finish in a later frame";
    // Opening the elder's access point and subscribing remove the other reasons for silence: if
    // nothing is raised below, it is because the databases are not there yet.
    manager->EnableAccessPoint(kElder);
    Subscribe(false);
    Testing::LogCapture log;
    manager->Trigger(kHome);
    EXPECT_TRUE(log.Contains("HomeBaseEntered"));
    EXPECT_TRUE(raised.empty());
    // Initialize alone does not make progress readable; the exception stays the same until the
    // task has completed.
    EXPECT_THROW(static_cast<void>(manager->GetStoryPhaseProgress("s")), Engine::InvalidOperationException);

    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
    ASSERT_TRUE(manager->initializeTask().IsCompletedSuccessfully());
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 0);
    // Once loaded, an unknown story gives a different exception from a manager that is not ready,
    // so callers can tell a wrong id from a call made too early.
    EXPECT_THROW(static_cast<void>(manager->GetStoryPhaseProgress("t")), Engine::KeyNotFoundException);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The capture must begin before Start, since the count is logged while the start runs. The three
// are the story, script and game-state event databases.
TEST_F(InitializeTest, LogsHowManyAssetsItsGroupLoaded) {
    Testing::LogCapture log;
    Start(kOneStory, {{"a", kHome, kElder}});
    EXPECT_TRUE(log.Contains("3 assets loaded")) << testing::PrintToString(log.Conditions());
}

// Two of the three databases are loaded and reported beforehand in the same group, so the
// manager's own start has 3 - 2 = 1 left to report. That also covers the singular wording, "1
// asset".
TEST_F(InitializeTest, CountsOnlyTheLoadsItsGroupHadNotReportedBefore) {
    AddDatabases(kOneStory, ScriptsJson({{"a", kHome, kElder}}));
    Ref<AssetManager> assets = AssetManager::I();
    Engine::Discard(assets->Load<Engine::TextAsset>(String(DialogueManager::StoryDatabaseAddress), AssetGroup::Global));
    Engine::Discard(assets->Load<Engine::TextAsset>(String(DialogueManager::ScriptDatabaseAddress), AssetGroup::Global));
    // This wait takes the first two loads into its own count. It has to complete before the
    // manager starts, or they would still be unreported and the manager's count would include
    // them.
    Engine::Task<int32_t> first = assets->WaitUntilLoaded(AssetGroup::Global);
    StepUntil([&] { return first.IsCompleted(); }, 20);
    Testing::LogCapture log;
    manager = std::make_shared<DialogueManager>();
    manager->Initialize();
    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
    EXPECT_TRUE(log.Contains("1 asset loaded")) << testing::PrintToString(log.Conditions());
}

// The failure is injected before Initialize, because the loads begin there. One failed database is
// enough to fault the whole start, although the other two are available.
TEST_F(InitializeTest, ALoadFailureFaultsTheKeptTaskAndIsLoggedOnce) {
    AddDatabases(kOneStory, ScriptsJson({{"a", kHome, kElder}}));
    AssetDatabase::InjectFailure(DialogueManager::ScriptDatabaseAddress, "disk on fire");
    Testing::LogCapture log;
    manager = std::make_shared<DialogueManager>();
    manager->Initialize();
    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
    ASSERT_TRUE(manager->initializeTask().IsFaulted());
    EXPECT_NE(DescribeFault(manager->initializeTask()).find("disk on fire"), std::string::npos)
        << DescribeFault(manager->initializeTask());
    // The failure reaches the outside in two ways, through the kept task and through the log.
    // Exactly one entry means that keeping it in the task does not report it a second time.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    // A completed task is not the same as an initialized manager: after a fault the progress stays
    // unreadable, just as before Initialize.
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_THROW(static_cast<void>(manager->GetStoryPhaseProgress("s")), Engine::InvalidOperationException);
}

// The story text breaks off after the key "s". The asset itself loads, so the fault comes from
// parsing and not from the load.
TEST_F(InitializeTest, MalformedJsonFaultsTheKeptTaskNamingTheAsset) {
    AddDatabases(R"({"stories": {"s": )", ScriptsJson({}));
    Testing::LogCapture log;
    manager = std::make_shared<DialogueManager>();
    manager->Initialize();
    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
    ASSERT_TRUE(manager->initializeTask().IsFaulted());
    // The exception type survives the trip through the task, while its description also names the
    // database, which tells the maintainer of the content where to look.
    EXPECT_THROW(manager->initializeTask().Result(), Engine::JsonException);
    EXPECT_NE(DescribeFault(manager->initializeTask()).find("story database"), std::string::npos)
        << DescribeFault(manager->initializeTask());
}

TEST_F(InitializeTest, ASecondInitializeKeepsTheFirstTask) {
    Start(kOneStory, {{"a", kHome, kElder}});
    const Engine::Task<> first = manager->initializeTask();
    Testing::LogCapture log;
    manager->Initialize();
    EXPECT_EQ(manager->initializeTask(), first);
    // The active list can hold the same event more than once, so a repeated set-up of phase 0
    // would show here as a count of 2.
    EXPECT_EQ(manager->activeEventList.Count(), 1) << "phase 0 was not set up twice";
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

class CompanionEventTest : public DialogueFixture {
protected:
    // The avatar's visibility flag of the companion with this asset name, or -1 without one.
    int Visibility(const char* name) const {
        for (const auto& pair : avatar->companionVisibility) {
            // The key is tested before its name is read, so an entry with an empty reference is
            // passed over. The three results let a test tell a hidden companion (0) from one that
            // has no entry yet (-1).
            if (pair.Key && pair.Key->name() == name) return pair.Value ? 1 : 0;
        }
        return -1;
    }
};

// The phase shows Owl (type 2), hides Hound (type 3) and then names Owl in an event of type 1,
// which does nothing: Owl must still be visible at the end.
TEST_F(CompanionEventTest, ShowAndHideSetTheVisibilityOnceTheCompanionHasLoaded) {
    AddData<CompanionData>("Companions/Owl", "Owl");
    AddData<CompanionData>("Companions/Hound", "Hound");
    Start(R"({"stories": {"s": {"id": "s", "phases": [
        {"activeEvents": [{"type": 2, "id": "Owl"}, {"type": 3, "id": "Hound"}, {"type": 1, "id": "Owl"}]}]}}})", {});
    // The entries appear when the companion assets arrive, which may be after Start has returned.
    // Waiting for both to leave -1 keeps the checks below from reading too early.
    StepUntil([this] { return Visibility("Owl") >= 0 && Visibility("Hound") >= 0; }, 20);
    EXPECT_EQ(Visibility("Owl"), 1);
    EXPECT_EQ(Visibility("Hound"), 0);
    EXPECT_EQ(manager->activeEventList.Count(), 0) << "only script events stand among the active events";
}

TEST_F(CompanionEventTest, AMissingCompanionIsLoggedAndChangesNothing) {
    Testing::LogCapture log;
    Start(R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"type": 2, "id": "Ghost"}]}]}}})", {});
    // There is no state to wait for, because the map is expected to stay empty, so a fixed number
    // of steps gives the failing load time to be logged.
    Step(3);
    EXPECT_TRUE(avatar->companionVisibility.Count() == 0);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    // The address is built from the event's id: "Ghost" is looked for under "Companions/Ghost".
    EXPECT_TRUE(log.Contains("Companions/Ghost")) << testing::PrintToString(log.Conditions());
}

class DialogueTestPanel : public DialogueFixture {};

// The event "after" is conditional on story s being at phase 5 or earlier, which holds at progress
// 0 as well as 1. Its activation therefore shows that the panel refreshed the events, not that the
// progress made the condition true.
TEST_F(DialogueTestPanel, ButtonsTriggerAndEnableAndARaisedScriptCountsAsPlayed) {
    AddDatabases(kOneStory, ScriptsJson({{"a", kHome, kElder}}),
                 R"({"events": [{"dialogueEvent": {"type": 0, "id": "after"}, "conditions": [{"type": 0, "id": "s", "intValue": 5}]}]})");
    // The databases have to be registered before the component is added, because the panel makes
    // its manager and starts the loading itself; the test just borrows that manager.
    Ref<Engine::GameObject> go = Engine::GameObject::New("Dialogue test");
    Ref<DM::DialogueTest> panel = go->AddComponent<DM::DialogueTest>();
    ASSERT_TRUE(panel->dialogueManager);
    EXPECT_EQ(panel->triggers.size(), AllDialogueScriptTriggers().size());
    EXPECT_TRUE(std::is_sorted(panel->triggers.begin(), panel->triggers.end()));
    EXPECT_TRUE(std::is_sorted(panel->characters.begin(), panel->characters.end()));
    manager = panel->dialogueManager;
    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);

    Testing::LogCapture log;
    // A press takes effect when the panel is next drawn, hence the Step after it. The order
    // matters too: a trigger pressed before the elder is enabled would find no open access point
    // and raise nothing.
    Engine::GUIRecorder::PressButton(DM::DialogueTest::EnableButtonText(kElder));
    Step();
    EXPECT_TRUE(manager->accessPoints.Contains(kElder));
    Engine::GUIRecorder::PressButton(DM::DialogueTest::TriggerButtonText(kHome));
    Step();
    EXPECT_TRUE(log.Contains("\"a\"")) << testing::PrintToString(log.Conditions());
    // The panel completes the script it was handed, so one trigger press takes s through its
    // single required event, from 0 to 1.
    EXPECT_EQ(manager->GetStoryPhaseProgress("s"), 1);
    EXPECT_EQ(ActiveCount("after"), 1) << "the game-state events were refreshed";
    Engine::GUIRecorder::PressButton(DM::DialogueTest::DisableButtonText(kElder));
    Step();
    EXPECT_FALSE(manager->accessPoints.Contains(kElder));

    const auto buttons = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Button);
    // One button per trigger and two per character, enable and disable: 4 triggers and 3
    // characters would give 4 + 2 * 3 = 10.
    EXPECT_EQ(buttons.size(), panel->triggers.size() + 2 * panel->characters.size());
    const Engine::GUIRecord* area = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::BeginArea, String());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->rect.width(), 500.0f);
    EXPECT_EQ(area->rect.height(), 500.0f);
    const Engine::GUIRecord* name = Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Label, "Elder");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->options.size(), 1u);
    EXPECT_EQ(name->options[0].value, 100.0f);
}

// ---------------------------------------------------------------------------
// The authored content.

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// Runs against the authored files instead of databases written in the test, so an edit to the
// content can make these tests fail without any change to the code.
class DialogueContentTest : public DialogueFixture {
protected:
    void SetUp() override {
        DialogueFixture::SetUp();
        AssetDatabase::SetContentRoot(ContentRoot());
    }
};

TEST_F(DialogueContentTest, TheDatabasesLoadAndEveryScriptEventHasItsScript) {
    Testing::LogCapture log;
    manager = std::make_shared<DialogueManager>();
    manager->Initialize();
    StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
    ASSERT_TRUE(manager->initializeTask().IsCompletedSuccessfully()) << DescribeFault(manager->initializeTask());

    // A phase may leave out any of its three arrays, so an absent one is passed over. Script
    // events alone are looked up, since the id of a companion event names an asset and not a
    // script.
    auto check = [this](const DialogueStoryPhase::Events& events) {
        if (!events) return;
        for (const auto& e : *events) {
            if (e->type == DialogueEventType::Script) {
                EXPECT_NO_THROW(manager->scriptDatabase->Get(e->id)) << e->id;
            }
        }
    };
    for (const auto& story : manager->storyDatabase->values()) {
        // Stops the test on a story without phases, because the loop below dereferences the array.
        ASSERT_TRUE(story->phases) << story->id;
        for (const auto& phase : *story->phases) {
            check(phase->requiredEvents);
            check(phase->activeEvents);
            check(phase->deactivatedEvents);
        }
    }
    // Game-state events live in their own database, outside the stories, and need the same check
    // of their scripts.
    for (const auto& g : manager->gameStateEventDatabase->events) {
        if (g->dialogueEvent->type == DialogueEventType::Script) {
            EXPECT_NO_THROW(manager->scriptDatabase->Get(g->dialogueEvent->id));
        }
    }
    // A record is stored under its key but looked up by its own id in other places, so the two
    // have to agree. A mismatch would load without complaint and fail later.
    for (const auto& pair : *manager->scriptDatabase->scripts()) EXPECT_EQ(pair.Key, pair.Value->id);
    for (const auto& key : manager->storyDatabase->keys()) EXPECT_EQ(manager->storyDatabase->Get(key)->id, key);

    // The elder's idle chatter is one record: phase 1 of the main story deactivates it.
    EXPECT_EQ((*Phase("main", 0)->activeEvents)[0], (*Phase("main", 1)->deactivatedEvents)[0]);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

// A quest that names a story missing from the database would make the progress lookup throw, so
// the authored quests are checked against the loaded stories.
TEST_F(DialogueContentTest, EveryStoryAQuestGatesOnIsInTheStoryDatabase) {
    auto quests = Engine::Addressables::LoadAssetsAsync<QuestData>("quest");
    manager = std::make_shared<DialogueManager>();
    manager->Initialize();
    // Both loads run side by side and either may finish last, so the wait covers the two together.
    StepUntil([this, &quests] { return manager->initializeTask().IsCompleted() && quests.IsDone(); }, 20);
    ASSERT_TRUE(manager->initializeTask().IsCompletedSuccessfully());
    // Without this check an empty quest list would skip the loop and let the test pass having
    // checked nothing.
    ASSERT_FALSE(quests.Result().empty());
    for (const Ref<QuestData>& quest : quests.Result()) {
        // An empty story name means that the quest is not tied to a story, so there is nothing to
        // look up.
        if (String::IsNullOrEmpty(quest->storyPhase.story)) continue;
        EXPECT_NO_THROW(static_cast<void>(manager->GetStoryPhaseProgress(quest->storyPhase.story))) << quest->name();
    }
}

TEST_F(DialogueContentTest, TheSampleConversationTableParses) {
    auto table = Engine::Addressables::LoadAssetAsync<Engine::TextAsset>("Dialogue/Tables/SampleConversations");
    Step();
    ASSERT_TRUE(table.IsDone());
    const auto conversations = DialogueParser::ParseDialogueDataFromCSV(table.Result()->text());
    ASSERT_EQ(conversations.Count(), 2);
    const auto& welcome = *conversations.Get("welcome")->lines;
    ASSERT_EQ(welcome.size(), 5u);
    EXPECT_EQ(welcome[0].text, "Welcome back, hunter.");
    // The authored cell contains a line break, which the parser must keep inside the text and not
    // take as the end of a row.
    EXPECT_EQ(welcome[3].text, "Then listen closely:\nthe drake has been seen near the old mill.");
    EXPECT_EQ(welcome[4].type, DialogueLineType::LeaveConversation);
}

// Home-base entry asks the quest manager for new quests right after a load,
// while the new dialogue manager is still loading its databases.
TEST_F(DialogueContentTest, NewQuestsRightAfterALoadWaitForTheStoryPhases) {
    Ref<GlobalGameData> game = GlobalGameData::I();
    Testing::LogCapture log;
    game->Reset();
    // Guards the premise: Reset has put a new manager in place and its databases are still
    // loading. If they were ready already, the call below would not have to wait for them.
    EXPECT_FALSE(game->dialogueManager()->initializeTask().IsCompleted());
    Engine::Task<Engine::List<Ref<QuestData>>> found = game->questManager()->FindNewQuests();
    StepUntil([&] { return found.IsCompleted(); }, 60);
    ASSERT_TRUE(found.IsCompletedSuccessfully()) << DescribeFault(found);
    std::vector<std::string> names;
    for (const auto& quest : found.Result()) names.push_back(quest->name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"FirstHunt"})) << "the drake waits for the main story's phase 1";
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());

    // With the first hunt done and the main story at phase 1, the story-gated quest opens.
    game->avatarData()->renownLevel = 1;
    // Completing the first hunt takes it out of the offer, and with the renown raised as well, the
    // story phase is the one gate left. The next search therefore finds nothing until the phase
    // changes.
    game->questManager()->completedQuests.Add(found.Result()[0]);
    Engine::Task<Engine::List<Ref<QuestData>>> gated = game->questManager()->FindNewQuests();
    StepUntil([&] { return gated.IsCompleted(); }, 60);
    ASSERT_TRUE(gated.IsCompletedSuccessfully());
    EXPECT_TRUE(gated.Result().Count() == 0) << "main is still at phase 0";
    // Sets the progress directly instead of playing the events that lead to phase 1, so the result
    // depends on the phase number and not on the authored dialogue.
    game->dialogueManager()->storyProgress.Set("main", 1);
    Engine::Task<Engine::List<Ref<QuestData>>> open = game->questManager()->FindNewQuests();
    StepUntil([&] { return open.IsCompleted(); }, 60);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    ASSERT_EQ(open.Result().Count(), 1);
    EXPECT_EQ(open.Result()[0]->name(), "TrackTheDrake");
}

TEST_F(DialogueContentTest, NewQuestsFailWithTheDialogueStartsFailure) {
    // Must come before Reset, which creates the new manager and starts the loads that are meant to
    // fail.
    AssetDatabase::InjectFailure(DialogueManager::StoryDatabaseAddress, "story file lost");
    Ref<GlobalGameData> game = GlobalGameData::I();
    Testing::LogCapture log;
    game->Reset();
    Engine::Task<Engine::List<Ref<QuestData>>> found = game->questManager()->FindNewQuests();
    StepUntil([&] { return found.IsCompleted(); }, 60);
    // The quest search waits for the dialogue start, so it has to end when that start fails.
    // StepUntil stopping at its limit with the task still pending would fail here as well.
    ASSERT_TRUE(found.IsFaulted()) << "never waits forever";
    // The original message is found in the quest task's failure, so the cause is passed on and not
    // replaced by a general one.
    EXPECT_NE(DescribeFault(found).find("story file lost"), std::string::npos) << DescribeFault(found);
}

} // namespace
} // namespace DialogueTests
