// Quests: which become available (renown, early visibility, story phase,
// prerequisite; completed and offered ones left out), waiting for the quests
// and the dialogue manager to load, failures of either load, and completing
// a quest with and without its rewards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "game/data/BowWeapon.h"
#include "game/dialogue/GameStateEventDatabase.h"
#include "game/dialogue/ScriptMetadataDatabase.h"
#include "game/dialogue/StoryDatabase.h"
#include "game/state/GlobalGameData.h"
#include "game/state/QuestManager.h"
#include "StateTestSupport.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::List;
using Engine::Ref;
using Engine::String;
using Engine::Task;

// Tests which quests FindNewQuests offers, when the search finishes or fails, and what
// CompleteQuest changes on the avatar. The fixtures put a fresh avatar and quest manager into the
// global game data, and the cases then fill the manager's quest list by hand or let Init load it
// from the catalogue. A search is a task: it waits until the quest list is there and, if a quest
// names a story phase, until the dialogue manager has loaded, so such cases step frames before
// they read the result. The completing cases need no frames and compare the avatar before and
// after.
std::vector<std::string> Names(const List<Ref<QuestData>>& quests) {
    std::vector<std::string> names;
    for (const Ref<QuestData>& quest : quests) names.push_back(quest->name().str());
    return names;
}

class QuestManagerTest : public StateTest {
protected:
    void SetUp() override {
        // The catalogue is static, so entries left by other tests are removed before the base
        // fixture is set up, and TearDown removes those made here.
        Engine::AssetDatabase::Clear();
        StateTest::SetUp();
        g = GlobalGameData::I();
        // The avatar is replaced for each case, so the renown, expeditions and rewards of one case
        // do not reach the next. The quest manager below is fresh too, and its quest list stays
        // null until a case sets or loads it.
        g->avatarData(std::make_shared<AvatarData>());
        a = g->avatarData();
        manager = std::make_shared<QuestManager>();
        g->questManager(manager);
    }
    void TearDown() override {
        StateTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // Makes the quest without adding it to the manager's list; a case has to pass it to SetQuests
    // or add it itself.
    Ref<QuestData> Quest(const char* name) {
        auto quest = Asset<QuestData>(name, (std::string("Quests/") + name).c_str());
        return quest;
    }
    void SetQuests(std::initializer_list<Ref<QuestData>> quests) {
        // A null list means that the quests are not loaded yet, and a search goes on waiting for
        // it. An empty list, as made here from no quests, counts as loaded.
        manager->allQuests = std::make_shared<List<Ref<QuestData>>>();
        for (const auto& quest : quests) manager->allQuests->Add(quest);
    }
    // A dialogue manager whose stories are read, with the given progress.
    std::shared_ptr<DialogueManager> Stories(std::initializer_list<std::pair<const char*, int32_t>> progress) {
        auto dialogue = std::make_shared<DialogueManager>();
        // The three databases are set directly, so the dialogue manager counts as loaded without
        // Initialize and without a frame being run. They are empty; what the quest conditions read
        // is the progress set below.
        dialogue->storyDatabase = std::make_shared<StoryDatabase>();
        dialogue->gameStateEventDatabase = std::make_shared<GameStateEventDatabase>();
        dialogue->scriptDatabase = std::make_shared<ScriptMetadataDatabase>();
        for (const auto& [story, value] : progress) dialogue->storyProgress.Set(String(story), value);
        g->dialogueManager(dialogue);
        return dialogue;
    }
    void OfferExpeditionFor(const Ref<QuestData>& quest) {
        auto expedition = std::make_shared<ExpeditionData>();
        // An offer is recognised by the quest its expedition carries, so the other fields can stay
        // unset.
        expedition->quest = quest;
        a->expeditions.Add(expedition);
    }
    // A catalogue entry made in code.
    template <class T>
    static void AddAsset(const char* address, const char* label, std::function<std::shared_ptr<T>()> make) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        // A null label leaves the entry without one, so it can be loaded by its address but is not
        // found by a label search.
        if (label) entry.labels = {String(label)};
        entry.type = Engine::TypeOf<T>().FullName();
        // The factory wraps the typed one because a catalogue entry hands out plain Object
        // pointers; make is copied into it, so the entry does not depend on the caller's
        // variables.
        entry.factory = [make] { return std::shared_ptr<Engine::Object>(make()); };
        Engine::AssetDatabase::AddAsset(entry);
    }
    static List<Ref<QuestData>> Found(const Task<List<Ref<QuestData>>>& task) {
        // This check does not stop the test, so the next line must not read the result of an
        // unfinished or failed task. It returns an empty list instead, and the caller's comparison
        // then fails as well.
        EXPECT_TRUE(task.IsCompletedSuccessfully())
            << (task.IsFaulted() ? Engine::DescribeException(task.Exception()).str() : "not finished");
        return task.IsCompletedSuccessfully() ? task.Result() : List<Ref<QuestData>>();
    }

    Ref<GlobalGameData> g;
    std::shared_ptr<AvatarData> a;
    std::shared_ptr<QuestManager> manager;
};

TEST_F(QuestManagerTest, AQuestIsAvailableWhenEveryRequirementIsMet) {
    // The cases below are measured against renown 3 and phase 2 of the story "main".
    a->renownLevel = 3;
    Stories({{"main", 2}});
    auto done = Quest("Done");
    auto free = Quest("Free");
    manager->completedQuests.Add(done);

    // One quest and the requirements it has. A null story leaves the quest with a default string,
    // while "" sets an empty one; both must count as no requirement.
    struct Case {
        const char* name;
        int32_t renownRequired;
        int32_t earlyRenown;
        const char* story;
        int32_t phase;
        Ref<QuestData> prerequisite;
        bool available;
    };
    // An early visibility level other than 0 replaces the required renown in both directions. With
    // renown 3, the quest that requires 9 but has an early level of 3 is available, and the one
    // that requires 1 but has an early level of 4 is not. For stories, phase 2 of "main" is
    // reached and phase 3 is not; an unknown story does no harm as long as its phase is 0.
    const std::vector<Case> cases = {
        {"NoRequirements", 0, 0, "", 0, {}, true},
        {"RenownMet", 3, 0, nullptr, 0, {}, true},
        {"RenownShort", 4, 0, nullptr, 0, {}, false},
        {"EarlyVisibilityDecides", 9, 3, nullptr, 0, {}, true},
        {"EarlyVisibilityShort", 1, 4, nullptr, 0, {}, false},
        {"StoryMet", 0, 0, "main", 2, {}, true},
        {"StoryShort", 0, 0, "main", 3, {}, false},
        {"StoryPhaseZeroIsNoRequirement", 0, 0, "unknown", 0, {}, true},
        {"EmptyStoryIsNoRequirement", 0, 0, "", 5, {}, true},
        {"PrerequisiteCompleted", 0, 0, nullptr, 0, done, true},
        {"PrerequisiteOpen", 0, 0, nullptr, 0, free, false},
        {"PrerequisiteButRenownShort", 5, 0, nullptr, 0, done, false},
        {"AllMet", 2, 0, "main", 1, done, true},
    };
    // Both quests are in the list without requirements of their own. The completed one must be
    // left out, so the expected names begin with Free. The expected list is built in the same
    // order as the quests, because the search keeps that order.
    std::vector<Ref<QuestData>> quests = {done, free};
    std::vector<std::string> expected = {"Free"};
    for (const Case& c : cases) {
        auto quest = Quest(c.name);
        quest->renownRequired = c.renownRequired;
        quest->earlyVisibility.renownLevel = c.earlyRenown;
        quest->storyPhase.story = c.story ? String(c.story) : String();
        quest->storyPhase.phase = c.phase;
        quest->prerequisiteQuest = c.prerequisite;
        quests.push_back(quest);
        if (c.available) expected.push_back(c.name);
    }
    // This quest has no requirements, so its open expedition is the one thing that can keep it out
    // of the result.
    auto offered = Quest("Offered");
    OfferExpeditionFor(offered);
    quests.push_back(offered);
    manager->allQuests = std::make_shared<List<Ref<QuestData>>>();
    for (const auto& quest : quests) manager->allQuests->Add(quest);

    EXPECT_EQ(Names(Found(manager->FindNewQuests())), expected);
    EXPECT_EQ(Names(Found(manager->FindNewQuests())), expected) << "asking changes nothing";
}

TEST_F(QuestManagerTest, AStoryTheDialogueManagerDoesNotKnowFailsTheSearch) {
    Stories({{"main", 1}});
    auto quest = Quest("Lost");
    quest->storyPhase.story = "side";
    // Phase 1 makes the search look up the story's progress, and "side" has none. With phase 0 the
    // same unknown story would be ignored, as the table above shows.
    quest->storyPhase.phase = 1;
    SetQuests({quest});
    // The call itself returns normally; the missing key shows up as the failure of the returned
    // task.
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    FaultMessage<Engine::KeyNotFoundException>(search);
}

TEST_F(QuestManagerTest, TheSearchWaitsForTheQuestsOnceAFrame) {
    // The manager's list is still null, so the search has nothing to look at and stays open over
    // the next three steps.
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    Step(3);
    EXPECT_FALSE(search.IsCompleted());
    SetQuests({Quest("Free")});
    // Setting the list wakes nobody. The waiting search notices it in the next step, which is why
    // one Step follows before the result is read.
    EXPECT_FALSE(search.IsCompleted()) << "the wait looks once a frame";
    Step();
    EXPECT_EQ(Names(Found(search)), (std::vector<std::string>{"Free"}));
}

TEST_F(QuestManagerTest, InitLoadsEveryQuestByItsLabel) {
    // B is entered before A, so the expected order B, A shows that the quests keep the catalogue's
    // order and are not sorted by name. The entry without a label must not appear.
    AddAsset<QuestData>("Quests/B", "quest", [] {
        auto quest = Engine::ScriptableObject::CreateInstance<QuestData>();
        quest->name("B");
        return quest;
    });
    AddAsset<QuestData>("Quests/Hidden", nullptr, [] { return Engine::ScriptableObject::CreateInstance<QuestData>(); });
    AddAsset<QuestData>("Quests/A", "quest", [] {
        auto quest = Engine::ScriptableObject::CreateInstance<QuestData>();
        quest->name("A");
        return quest;
    });
    Task<> init = manager->Init();
    // initTask must give back the very task that Init returned, since a search learns from it
    // whether the load has failed.
    EXPECT_EQ(manager->initTask(), init);
    EXPECT_EQ(manager->allQuests, nullptr);
    // The search begins while the list is still null, so this also covers a search that overlaps
    // with the load.
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    StepUntil([&] { return search.IsCompleted(); }, 20);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    ASSERT_TRUE(manager->allQuests);
    EXPECT_EQ(Names(*manager->allQuests), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Names(Found(search)), (std::vector<std::string>{"B", "A"}));
}

TEST_F(QuestManagerTest, AFailedInitFailsTheSearchInsteadOfWaitingForever) {
    AddAsset<QuestData>("Quests/A", "quest", [] { return Engine::ScriptableObject::CreateInstance<QuestData>(); });
    Engine::AssetDatabase::InjectFailure("Quests/A", "the quest file is unreadable");
    // The returned task is dropped on purpose; its failure is read later through initTask.
    Discard(manager->Init());
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    StepUntil([&] { return search.IsCompleted(); }, 20);
    ASSERT_TRUE(search.IsFaulted());
    // The search passes on the same exception object and does not wrap it in a new one, so the
    // cause of the load failure stays visible to the caller.
    EXPECT_EQ(search.Exception(), manager->initTask().Exception()) << "the same failure";
    EXPECT_EQ(manager->allQuests, nullptr);

    // A search begun after the failure fails at once.
    EXPECT_TRUE(manager->FindNewQuests().IsFaulted());
}

TEST_F(QuestManagerTest, StoryPhasesAreReadOnlyOnceTheDialogueManagerHasLoaded) {
    // Empty databases: the dialogue manager reads them and keeps the progress set here.
    AddAsset<Engine::TextAsset>(DialogueManager::StoryDatabaseAddress, nullptr,
                                [] { return std::make_shared<Engine::TextAsset>(StoryDatabase().ToJson()); });
    AddAsset<Engine::TextAsset>(DialogueManager::GameStateEventDatabaseAddress, nullptr,
                                [] { return std::make_shared<Engine::TextAsset>(GameStateEventDatabase().ToJson()); });
    AddAsset<Engine::TextAsset>(DialogueManager::ScriptDatabaseAddress, nullptr,
                                [] { return std::make_shared<Engine::TextAsset>(ScriptMetadataDatabase().ToJson()); });
    auto dialogue = std::make_shared<DialogueManager>();
    // The progress is set before Initialize is called and must survive the load: the quest below
    // needs phase 1 of "main" and becomes available because of it.
    dialogue->storyProgress.Set("main", 1);
    g->dialogueManager(dialogue);
    dialogue->Initialize();

    auto free = Quest("Free");
    auto story = Quest("Story");
    story->storyPhase.story = "main";
    story->storyPhase.phase = 1;
    SetQuests({free, story});
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    // The quest list is ready and Free needs no story, yet the search gives no partial result; one
    // quest with a story phase holds back the whole answer.
    EXPECT_FALSE(search.IsCompleted()) << "the stories are still loading";
    StepUntil([&] { return search.IsCompleted(); }, 20);
    EXPECT_TRUE(dialogue->isInitialized());
    EXPECT_EQ(Names(Found(search)), (std::vector<std::string>{"Free", "Story"}));
}

TEST_F(QuestManagerTest, AFailedDialogueLoadFailsTheSearch) {
    Testing::LogCapture log;  // the dialogue manager logs its own failure once
    auto dialogue = std::make_shared<DialogueManager>();
    g->dialogueManager(dialogue);
    dialogue->Initialize();  // no databases in the catalogue
    auto story = Quest("Story");
    story->storyPhase.story = "main";
    story->storyPhase.phase = 1;
    // A quest with a story phase is needed here, because a list without one would not make the
    // search look at the dialogue manager at all.
    SetQuests({story});
    Task<List<Ref<QuestData>>> search = manager->FindNewQuests();
    StepUntil([&] { return search.IsCompleted(); }, 20);
    ASSERT_TRUE(search.IsFaulted());
    EXPECT_EQ(search.Exception(), dialogue->initializeTask().Exception());
}

TEST_F(QuestManagerTest, QuestsWithoutAStoryNeverWaitForTheDialogueManager) {
    // Without a dialogue manager a story requirement could not be checked. The result is read
    // without a single step, so the search must finish during the call.
    g->dialogueManager(nullptr);
    SetQuests({Quest("Free")});
    EXPECT_EQ(Names(Found(manager->FindNewQuests())), (std::vector<std::string>{"Free"}));
}

// --- the game's own content

class QuestContentTest : public QuestManagerTest {
protected:
    void SetUp() override {
        QuestManagerTest::SetUp();
        // Set after the base SetUp, which clears the catalogue and would remove the content again.
        Engine::AssetDatabase::SetContentRoot(
            String(DM_CONTENT_DIR));
    }
};

TEST_F(QuestContentTest, ANewGameOffersTheFirstHuntOnceItsQuestsAndStoriesHaveLoaded) {
    g->NewGame();
    // Asked for after NewGame, since the search has to run on the manager that the new game uses
    // and not on the one made by the fixture.
    std::shared_ptr<QuestManager> quests = g->questManager();
    Task<List<Ref<QuestData>>> search = quests->FindNewQuests();
    StepUntil([&] { return search.IsCompleted(); }, 30);
    ASSERT_TRUE(quests->allQuests);
    // At least two quests are loaded while one is found below, so the result is a real choice and
    // not simply the whole list.
    EXPECT_GE(quests->allQuests->Count(), 2);
    // The drake's trail needs the first hunt done and the main story advanced.
    EXPECT_EQ(Names(Found(search)), (std::vector<std::string>{"FirstHunt"}));
    EXPECT_EQ(g->dialogueManager()->GetStoryPhaseProgress("main"), 0);
}

// --- completing

class CompleteQuestTest : public QuestManagerTest {
protected:
    void SetUp() override {
        QuestManagerTest::SetUp();
        forest = Asset<BiomeData>("Forest", "Biomes/Forest");
        marsh = Asset<BiomeData>("Marsh", "Biomes/Marsh");
        dunes = Asset<BiomeData>("Dunes", "Biomes/Dunes");
        owl = Asset<CompanionData>("Owl", "Companions/Owl");
        quest = Quest("Hunt");
        // Forest and Marsh start out open and Dunes closed. The order of adding matters, because
        // the cases compare the biome names in list order.
        a->unlockedBiomes.Add(forest);
        a->unlockedBiomes.Add(marsh);
    }

    std::vector<std::string> BiomeNames(const List<Ref<BiomeData>>& biomes) {
        std::vector<std::string> names;
        for (const auto& biome : biomes) names.push_back(biome->name().str());
        return names;
    }

    Ref<BiomeData> forest, marsh, dunes;
    Ref<CompanionData> owl;
    Ref<QuestData> quest;
};

TEST_F(CompleteQuestTest, WithoutRewardsAQuestIsMarkedAndItsOffersWithdrawn) {
    auto other = Quest("Other");
    // The quest is given several rewards on purpose; passing false below must leave each of them
    // ungranted.
    quest->unlockBiome = dunes;
    quest->unlockCompanion = owl;
    quest->addCraftingSlot = true;
    quest->unlockArcane = true;
    OfferExpeditionFor(quest);
    OfferExpeditionFor(other);
    // The two offers for the quest lie on either side of the other one, so the removal has to go
    // through the whole list and must not stop at the first match or skip a neighbour.
    OfferExpeditionFor(quest);
    manager->CompleteQuest(quest, false);
    EXPECT_TRUE(manager->allCompletedQuests().Contains(quest));
    ASSERT_EQ(a->expeditions.Count(), 1);
    EXPECT_EQ(a->expeditions[0]->quest, other);
    EXPECT_EQ(BiomeNames(a->unlockedBiomes), (std::vector<std::string>{"Forest", "Marsh"}));
    EXPECT_EQ(a->unlockedCompanions.Count(), 0);
    // 1 is the number of slots that a fresh avatar has, so the added slot was not granted.
    EXPECT_EQ(a->craftingSlots, 1);
    EXPECT_FALSE(a->unlockedArcane);
}

TEST_F(CompleteQuestTest, ANewBiomeClosesTheOpenOnesUnlessTheQuestKeepsThem) {
    quest->unlockBiome = dunes;
    manager->CompleteQuest(quest, true);
    // The biomes that were open move to the beaten list in their old order, and the new one is
    // left as the only open biome.
    EXPECT_EQ(BiomeNames(a->beatenBiomes), (std::vector<std::string>{"Forest", "Marsh"}));
    EXPECT_EQ(BiomeNames(a->unlockedBiomes), (std::vector<std::string>{"Dunes"}));

    auto keeping = Quest("Keeping");
    // Forest is already beaten and is now opened again. Dunes stays open because of
    // keepCurrentBiomes but is still added to the beaten list, so a biome can stand in both lists
    // at once. Forest keeps its single place among the beaten ones.
    keeping->unlockBiome = forest;
    keeping->keepCurrentBiomes = true;
    manager->CompleteQuest(keeping, true);
    EXPECT_EQ(BiomeNames(a->beatenBiomes), (std::vector<std::string>{"Forest", "Marsh", "Dunes"}));
    EXPECT_EQ(BiomeNames(a->unlockedBiomes), (std::vector<std::string>{"Dunes", "Forest"}));
}

TEST_F(CompleteQuestTest, RewardsAreGrantedAndSomeGrowAgainOnASecondCompletion) {
    quest->unlockCompanion = owl;
    quest->addCraftingSlot = true;
    quest->unlockUpgrading = true;
    quest->unlockConditions = true;
    auto bow = Asset<BowKit>("Bow", "Equipment/Bow/Bow");
    auto armor = Asset<ArmorSetData>("Hide", "Equipment/Armor/Hide");
    // A bow and an armor set go in together, so the reward list has to cope with different kinds
    // of equipment.
    quest->rewardEquipment = {bow, armor};
    quest->roomUpgrade.room = HomeBaseRoom::Kitchen;
    quest->roomUpgrade.level = 3;
    quest->companionVisibilityReward.companion = owl;
    quest->companionVisibilityReward.isVisible = true;
    // The quest does not name this unlock. It is set beforehand to show that a reward the quest
    // lacks leaves an earlier unlock as it is.
    a->unlockedRecycling = true;

    manager->CompleteQuest(quest, true);
    EXPECT_EQ(a->unlockedCompanions.Count(), 1);
    EXPECT_TRUE(a->unlockedUpgrading);
    EXPECT_TRUE(a->unlockedConditions);
    EXPECT_TRUE(a->unlockedRecycling) << "a flag is never cleared";
    EXPECT_FALSE(a->unlockedArcane);
    EXPECT_EQ(a->craftingSlots, 2);
    EXPECT_TRUE(a->equipmentData->OwnsEquipment(bow));
    EXPECT_TRUE(a->equipmentData->OwnsEquipment(armor));
    EXPECT_EQ(a->roomLevels.Get(HomeBaseRoom::Kitchen), 3);
    EXPECT_TRUE(a->companionVisibility.Get(owl));
    EXPECT_EQ(BiomeNames(a->unlockedBiomes), (std::vector<std::string>{"Forest", "Marsh"})) << "no biome reward";

    // Completing the quest three times separates what is kept once from what grows. The quest is
    // listed as completed once, the companion is there 1 + 1 + 1 = 3 times, and the slots go from
    // 1 to 2 to 3 and then stay at their limit.
    manager->CompleteQuest(quest, true);
    manager->CompleteQuest(quest, true);
    EXPECT_EQ(manager->allCompletedQuests().Count(), 1);
    EXPECT_EQ(a->unlockedCompanions.Count(), 3) << "the companion is appended every time";
    EXPECT_EQ(a->craftingSlots, 3) << "the crafting slots stop at 3";
}

TEST_F(CompleteQuestTest, ARoomRewardSetsTheLevelEvenLowerAndLevelZeroDoesNothing) {
    a->roomLevels[HomeBaseRoom::Cellar] = 4;
    quest->roomUpgrade.room = HomeBaseRoom::Cellar;
    // Level 0 stands for no room reward, even though a room is named, so the cellar keeps its
    // level 4.
    quest->roomUpgrade.level = 0;
    manager->CompleteQuest(quest, true);
    EXPECT_EQ(a->roomLevels.Get(HomeBaseRoom::Cellar), 4);
    // From 4 down to 1: the reward's level is written as it is, without keeping the higher of the
    // two.
    quest->roomUpgrade.level = 1;
    manager->CompleteQuest(quest, true);
    EXPECT_EQ(a->roomLevels.Get(HomeBaseRoom::Cellar), 1);
}

TEST_F(CompleteQuestTest, HidingACompanionIsAReward) {
    a->SetCompanionVisibility(owl, true);
    quest->companionVisibilityReward.companion = owl;
    // The companion reference decides whether this reward applies, and the flag is just the value
    // to store. False therefore hides the owl and does not mean that there is no reward.
    quest->companionVisibilityReward.isVisible = false;
    manager->CompleteQuest(quest, true);
    EXPECT_FALSE(a->companionVisibility.Get(owl));
}

TEST_F(CompleteQuestTest, AQuestIsRequired) {
    ThrownMessage<Engine::ArgumentNullException>([&] { manager->CompleteQuest(Ref<QuestData>(), true); });
    // The null quest is refused before anything is recorded, so no empty entry gets into the
    // completed quests.
    EXPECT_EQ(manager->allCompletedQuests().Count(), 0);
}

} // namespace
} // namespace StateTests
