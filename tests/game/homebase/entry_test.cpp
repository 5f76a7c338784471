// Entering the home base: regenerating or keeping the offer by the loading
// marker, quest expeditions added either way, the autosave only after a
// regeneration, then the rooms, the set-up report and the dialogue trigger in
// that order; a failing step leaves the scene behind the overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Shared.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/QuestData.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

// Notes the state of the scene when the home-base trigger reaches the log.
struct TriggerProbe : Engine::Shared {
    Ref<SceneTransitioner> transitioner;
    Ref<LoadingOverlayView> overlay;
    Ref<HomeBaseRoomsMenuController> roomsMenu;
    bool seen = false, setUp = false, overlayClosed = false, menuShown = false;
    // The three flags are copied inside the handler, at the very moment the trigger is logged.
    // Read after the test's steps they would show only the final state, in which the order of
    // rooms, report and trigger is lost.
    void OnLog(String condition, String, Engine::LogType) {
        // The whole text is compared, so other triggers such as RoomOneEntered pass by without
        // touching the flags.
        if (condition != "Dialogue trigger: HomeBaseEntered") return;
        seen = true;
        setUp = transitioner->isSceneSetUp;
        overlayClosed = overlay->isClosed();
        menuShown = roomsMenu->gameObject()->activeSelf();
    }
};

// The fixture puts one saved free expedition and one quest in front of the bootstrapper, so a test
// can tell a kept offer from a regenerated one by looking for `saved`. The forest is the only
// unlocked biome and has four pins, enough for the two free expeditions a regeneration makes
// there.
class EntryTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        MakeTransitioner();
        home = MakeHomeBase();
        entry = Engine::GameObject::New("Entry")->AddComponent<HomeBaseSceneBootstrapper>();
        entry->homeBaseMenu = home.controller;
        // The avatar's renown of 1 falls under the row for 0, so the base level is 1 and the drawn
        // levels run from 0 to 2. The reward table below therefore starts at level 0.
        entry->beastLevelTable = Table("RenownBeastLevel", "renownLevel,beastLevel\n0,1\n");
        entry->renownRewardTable = Table("BeastLevelRenownReward", "beastLevel,renownReward\n0,50\n1,100\n");
        drake = Identity("Drake");
        forest = Biome("Forest", 4, {Entry(drake)});
        avatar->renownLevel = 1;
        avatar->unlockedBiomes.Add(forest);

        saved = std::make_shared<ExpeditionData>();
        saved->biome(forest);
        saved->beast(std::make_shared<BeastData>(drake, 1));
        // No quest is set on this expedition, which is what makes it a free one. Pin 3 is checked
        // later to show that keeping the offer leaves its fields alone.
        saved->pinIndex = 3;
        avatar->expeditions.Add(saved);

        quest = Make<QuestData>("FirstHunt");
        quest->address("Quests/FirstHunt");
        quest->displayName = "The Edge of the Forest";
        quest->biome = forest;
        quest->beastIdentity = drake;
        // Level 2 differs from the 1 that the renown table gives, so the later check shows that
        // the level comes from the quest.
        quest->beastLevel = 2;
        quests->allQuests->Add(quest);

        probe = std::make_shared<TriggerProbe>();
        probe->transitioner = transitioner;
        probe->overlay = overlay;
        probe->roomsMenu = home.roomsMenu.controller;
        // The log event is static and outlives the test, so TearDown has to remove this same pair
        // of object and method. The probe's fields are filled first because OnLog reads through
        // them.
        Engine::Application::logMessageReceived += {probe, &TriggerProbe::OnLog};
        Step();
        // As the transitioner leaves it when it hands the scene its data.
        transitioner->isSceneSetUp = false;
    }
    void TearDown() override {
        Engine::Application::logMessageReceived -= {probe, &TriggerProbe::OnLog};
        HomeBaseTest::TearDown();
    }

    // With `flag` false the data still carries a marker, which lets a test tell a missing marker
    // from one that says no.
    std::shared_ptr<SceneData> FromLoadingScene(bool flag) {
        auto marker = std::make_shared<SceneTransitionMetadata>();
        marker->fromLoadingScene = flag;
        return std::make_shared<SceneData>(marker);
    }
    int SaveFiles() const {
        const std::string folder = folder_.root() + "/saves";
        // A directory_iterator throws on a folder that does not exist, and before the first save
        // that is a normal state, so it counts as 0.
        if (!std::filesystem::exists(folder)) return 0;
        int count = 0;
        for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder)) ++count;
        return count;
    }
    std::shared_ptr<ExpeditionData> QuestExpedition() const {
        for (const auto& e : avatar->expeditions)
            if (e->quest == quest) return e;
        return nullptr;
    }

    HomeBase home;
    Ref<HomeBaseSceneBootstrapper> entry;
    Ref<BeastIdentity> drake;
    Ref<BiomeData> forest;
    Ref<QuestData> quest;
    std::shared_ptr<ExpeditionData> saved;
    std::shared_ptr<TriggerProbe> probe;
};

TEST_F(EntryTest, FromTheLoadingSceneTheSavedOfferStaysQuestsJoinAndNothingIsSaved) {
    entry->OnReceivedData(FromLoadingScene(true));
    Step(4);

    ASSERT_EQ(avatar->expeditions.Count(), 2);
    // Shared pointers compare by address, so an equal but newly built expedition would fail here.
    EXPECT_EQ(avatar->expeditions[0], saved) << "the saved free expedition is kept as it is";
    EXPECT_EQ(saved->pinIndex, 3);
    std::shared_ptr<ExpeditionData> added = avatar->expeditions[1];
    EXPECT_EQ(added->quest, quest);
    EXPECT_EQ(added->pinIndex, -1);
    EXPECT_EQ(added->pinColor, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(added->renownReward, 0);
    EXPECT_EQ(added->cluesFound, 0);
    EXPECT_EQ(added->locationName, quest->displayName);
    EXPECT_EQ(added->biome(), forest);
    EXPECT_EQ(added->beast()->identity, drake);
    EXPECT_EQ(added->beast()->level, 2);

    EXPECT_EQ(SaveFiles(), 0);
    // `lastSave` belongs to the whole program, so null here also needs a start without a save from
    // an earlier test.
    EXPECT_EQ(SaveSystem::lastSave, nullptr);
    EXPECT_TRUE(log.Contains("keeping the saved expeditions"));
    EXPECT_TRUE(log.Contains("no autosave"));
    EXPECT_TRUE(transitioner->isSceneSetUp);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EntryTest, WithoutTheMarkerTheFreeOfferIsRegeneratedAndAutosaved) {
    for (bool withMarker : {false, true}) {
        SCOPED_TRACE(withMarker ? "marker with the flag off" : "no marker");
        // The second pass must start from the saved offer again; otherwise `saved` would already
        // be gone and its absence would prove nothing.
        avatar->expeditions.Clear();
        avatar->expeditions.Add(saved);
        // Null in the first pass, the first pass's save in the second. Holding the pointer keeps
        // the old save alive, so a new one cannot get the same address and pass for it.
        const std::shared_ptr<DMSave> before = SaveSystem::lastSave;
        transitioner->isSceneSetUp = false;
        entry->OnReceivedData(withMarker ? FromLoadingScene(false) : std::make_shared<SceneData>());
        Step(4);

        ASSERT_EQ(avatar->expeditions.Count(), 3) << "two forest expeditions and the quest's";
        EXPECT_FALSE(avatar->expeditions.Contains(saved)) << "free expeditions are made anew";
        EXPECT_EQ(avatar->expeditions[2]->quest, quest);
        ASSERT_TRUE(SaveSystem::lastSave);
        EXPECT_NE(SaveSystem::lastSave, before) << "a new autosave";
        EXPECT_EQ(SaveSystem::lastSave->state->scene, SceneID::HomeBase);
        EXPECT_EQ(SaveSystem::lastSave->world->expeditions.size(), 3u) << "the save holds the new offer";
        EXPECT_EQ(SaveFiles(), 1) << "each autosave replaces the last";
        EXPECT_TRUE(transitioner->isSceneSetUp);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EntryTest, TheRoomsShowThenTheSceneReportsThenTheHomeBaseTriggerFires) {
    entry->OnReceivedData(FromLoadingScene(true));
    Step(4);
    // The other flags start as false, so without this check a trigger that never came would look
    // like a wrong order.
    ASSERT_TRUE(probe->seen);
    EXPECT_TRUE(probe->menuShown);
    EXPECT_TRUE(probe->setUp);
    EXPECT_TRUE(probe->overlayClosed) << "the trigger waits for the report, which closes the overlay";
    EXPECT_EQ(home.rooms.controller->currentRoom(), HomeBaseRoom::Hearth);
    // Comparing the whole list also catches a trigger that is missing, repeated or out of order.
    EXPECT_EQ(Triggers(log), (std::vector<std::string>{"RoomOneEntered", "HomeBaseEntered"}));
}

// Both cases send data without a marker, because only the regenerating path reaches the autosave
// on which the second case fails. With the marker set, the missing address would go unnoticed.
TEST_F(EntryTest, AFailingStepEndsTheEntryBehindTheOverlay) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* message;
    };
    const std::vector<Case> cases{
        {"no quest manager", [&] { game->questManager(nullptr); }, "no quest manager"},
        {"an unsaveable offer", [&] { forest->address(String()); }, "has no address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first makes the count of one exception and the empty trigger list belong to
        // this case alone.
        log.Clear();
        c.breakIt();
        entry->OnReceivedData(std::make_shared<SceneData>());
        Step(4);
        EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, c.message), 1);
        EXPECT_FALSE(transitioner->isSceneSetUp);
        EXPECT_FALSE(probe->seen);
        EXPECT_EQ(home.rooms.controller->currentRoom(), HomeBaseRoom::None) << "the rooms were never shown";
        EXPECT_TRUE(Triggers(log).empty());
        // Both values are put back whichever was broken, so the next case fails for its own reason
        // and not for the last one's.
        game->questManager(quests);
        forest->address("Biomes/Forest");
    }
}

} // namespace
} // namespace HomeBaseTesting
